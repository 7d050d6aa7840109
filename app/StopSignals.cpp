#include "app/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>

#include "engine/platform/Application.h"

namespace toyfront {

namespace {
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}
}  // namespace

void StopSignals::Install() {
    // SDL turns these signals into a quit event of its window, which an off-screen run never reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignals::received() {
    return stopSignal != 0;
}

void StopSignals::OnFrameEnd() {
    if (stopSignal != 0) engine::Application::Quit();
}

}  // namespace toyfront
