#include "app/ReplayCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/LanguageOption.h"
#include "app/WindowLoopFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessFrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlFrameLoop.h"
#include "game/profile/GameContent.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"
#include "game/scenes/ReplaySnapshots.h"
#include "game/scenes/ReplayTimeline.h"

namespace toyfront {

namespace {

constexpr const char* kUsage =
    "usage: toyfront replay FILE [--seek S] [--speed X] [--windowed] [--size WxH] [--lang en|zh]\n"
    "       toyfront replay FILE --headless --seek S --screenshot PNG [--draw-every-step]\n"
    "In the window: Space pauses, + and - change the speed (0.25x to 8x), Left and Right seek\n"
    "10 s, Home goes to the start, 0-9 seek to that tenth of the battle, Escape closes it; the\n"
    "camera is free.\n";

struct Args {
    std::string file;
    double seek = 0.0;
    bool seekGiven = false;
    double speed = 1.0;
    bool headless = false;
    bool windowed = false;
    bool drawEveryStep = false;
    int width = 1280, height = 720;
    std::string screenshot;
    std::string lang;  // empty: the device's
    bool help = false;
};

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

std::string Parse(int argc, char** argv, Args& a) {
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc || !argv[i + 1]) return false;
            value = argv[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            a.help = true;
        } else if (name == "--headless" || name == "--windowed" || name == "--draw-every-step") {
            if (hasValue) return "option " + name + " takes no value";
            (name == "--headless" ? a.headless : name == "--windowed" ? a.windowed : a.drawEveryStep) = true;
        } else if (name == "--lang") {
            if (!take()) return "option --lang needs a value";
            if (value != "en" && value != "zh") return "--lang wants en or zh, not '" + value + "'";
            a.lang = value;
        } else if (name == "--seek" || name == "--speed" || name == "--screenshot" || name == "--size") {
            if (!take()) return "option " + name + " needs a value";
            if (name == "--seek") {
                if (!ParseNumber(value, 0.0, 1e7, a.seek))
                    return "--seek must be a number of game seconds from 0, not '" + value + "'";
                a.seekGiven = true;
            } else if (name == "--speed") {
                if (!ParseNumber(value, 0.25, 8.0, a.speed))
                    return "--speed must be from 0.25 to 8, not '" + value + "'";
            } else if (name == "--screenshot") {
                if (value.empty()) return "--screenshot needs a file";
                a.screenshot = value;
            } else {
                const auto x = value.find_first_of("xX");
                double w = 0, h = 0;
                if (x == std::string::npos || !ParseNumber(value.substr(0, x), 160, 16384, w) ||
                    !ParseNumber(value.substr(x + 1), 160, 16384, h) || w != std::floor(w) ||
                    h != std::floor(h))
                    return "--size must be WIDTHxHEIGHT (160 to 16384 pixels each), not '" + value + "'";
                a.width = static_cast<int>(w);
                a.height = static_cast<int>(h);
            }
        } else if (name.rfind("--", 0) == 0) {
            return "unknown option '" + name + "'";
        } else if (a.file.empty()) {
            a.file = name;
        } else {
            return "one replay file at a time ('" + name + "' is a second)";
        }
    }
    if (a.help) return {};
    if (a.file.empty()) return "which replay? give its file";
    if (a.headless && a.screenshot.empty())
        return "--headless needs --screenshot PNG (it shows nothing else)";
    if (!a.headless && a.drawEveryStep) return "--draw-every-step is for --headless runs";
    return {};
}

// The screen and the input devices the battle is fought under before its picture exists: the
// interface lays itself out and chooses what to show by them, so the steps fought before the
// window opens must see what the window will report.
void MatchTheScreen(engine::Runtime& rt, int width, int height, float dpi, bool mouse) {
    engine::Screen::SetMetrics(width, height, dpi, false);
    rt.GetSystem<engine::InputSystem>().FeedDevicePresence(mouse, false);
}

// A seek lands on a copy of the viewer kept every kKeepEverySteps (2 s): at most that many steps
// are fought after the copy wakes. A battle longer than kMaxCopies copies at that pace (over two
// minutes) spaces them wider, so the memory they hold stays bounded.
constexpr long long kKeepEverySteps = 100;
constexpr long long kMaxCopies = 64;
// A little of the closing after the result, then the picture holds.
constexpr long long kAfterEndSteps = 150;
constexpr long long kMaxStepsPerFrame = 40;

volatile sig_atomic_t g_replaced = 0;
void OnReplaced(int) {
    g_replaced = 1;
}

// The window's pace: its own speed and pause over the fixed step. A seek asks the keeper of the
// parked copies for a window on the wanted moment and goes on until that window is up.
class WindowPlayer {
public:
    WindowPlayer(ReplayRunner& runner, const ReplaySnapshots& keeper, const ReplaySnapshots::Wake& wake)
        : _runner(runner), _keeper(keeper), _speed(wake.speed), _target(wake.target) {
        ReplayTimeline::state().paused = wake.paused;
    }

    int Advance(engine::Runtime& rt, double realSeconds) {
        if (g_replaced) {
            rt.RequestQuit();
            return 0;
        }
        ReplayTimeline::State& ui = ReplayTimeline::state();
        if (_target >= 0) {
            // The first frame: the moment this window was opened for, drawn.
            const long long target = std::max(_target, _runner.step() + 1);
            _target = -1;
            Publish(rt, target);
            _runner.StepTo(rt, target, true);
            return 1;
        }
        if (!_shown) {
            _shown = true;
            _keeper.Send(ReplaySnapshots::Message::Of(ReplaySnapshots::Message::Kind::Shown));
        }
        const float step = rt.frameSeconds();
        if (ui.paused || _runner.step() >= _runner.lastStep() + kAfterEndSteps) {
            // Nothing moves; the picture stays as it is.
            Publish(rt, _runner.step());
            return 0;
        }
        _carried += realSeconds * _speed;
        long long due = static_cast<long long>(std::floor((_carried + 1e-6) / step));
        if (due <= 0) return 0;
        _carried -= static_cast<double>(due) * step;
        due = std::min<long long>(due, kMaxStepsPerFrame);
        // The timeline is drawn in the last of these steps: it shows that step.
        Publish(rt, _runner.step() + due);
        _runner.StepTo(rt, _runner.step() + due, true);
        return static_cast<int>(due);
    }

    void KeyDown(int key) {
        ReplayTimeline::State& ui = ReplayTimeline::state();
        const long long perSecond = std::max(1LL, _runner.StepAt(1.0));
        const long long now = _runner.step();
        long long seekTo = -1;
        switch (static_cast<engine::KeyCode>(key)) {
            case engine::KeyCode::Space:
                ui.paused = !ui.paused;
                break;
            case engine::KeyCode::Equals:
            case engine::KeyCode::KeypadPlus:
                _speed = std::min(8.0, _speed * 2.0);
                break;
            case engine::KeyCode::Minus:
            case engine::KeyCode::KeypadMinus:
                _speed = std::max(0.25, _speed / 2.0);
                break;
            case engine::KeyCode::LeftArrow:
                seekTo = std::max(1LL, now - 10 * perSecond);
                break;
            case engine::KeyCode::RightArrow:
                seekTo = now + 10 * perSecond;
                break;
            case engine::KeyCode::Home:
                seekTo = 1;
                break;
            case engine::KeyCode::Escape:
                // Escape (the phone's back key) closes the viewer: from a result panel, back to it.
                engine::Runtime::Current().RequestQuit();
                break;
            default:
                if (key >= static_cast<int>(engine::KeyCode::Alpha0) &&
                    key <= static_cast<int>(engine::KeyCode::Alpha0) + 9)
                    seekTo = std::max(
                        1LL, _runner.lastStep() * (key - static_cast<int>(engine::KeyCode::Alpha0)) / 10);
                break;
        }
        ui.speed = _speed;
        if (seekTo >= 0) {
            seekTo = std::clamp(seekTo, 1LL, std::max(1LL, _runner.lastStep()));
            auto m = ReplaySnapshots::Message::Of(ReplaySnapshots::Message::Kind::Seek);
            m.wake = {seekTo, _speed, ui.paused};
            _keeper.Send(m);
        }
    }

private:
    void Publish(engine::Runtime& rt, long long step) {
        ReplayTimeline::State& ui = ReplayTimeline::state();
        ui.seconds = static_cast<double>(step) * rt.frameSeconds();
        ui.totalSeconds = static_cast<double>(_runner.lastStep()) * rt.frameSeconds();
        ui.speed = _speed;
    }

    ReplayRunner& _runner;
    const ReplaySnapshots& _keeper;
    double _speed;
    long long _target;
    double _carried = 0.0;
    bool _shown = false;
};

// A woken copy: fights on to the moment it was woken for, opens its window there and plays on.
[[noreturn]] void RunWindow(engine::Runtime& rt, ReplayRunner& runner, const ReplaySnapshots& keeper,
                            const ReplaySnapshots::Wake& wake, const engine::FrameLoopConfig& cfg,
                            engine::LogLevel level) {
    ::signal(SIGTERM, OnReplaced);
    // All but the drawn step before the window: the window draws that one.
    runner.StepTo(rt, std::min(wake.target, runner.lastStep() + kAfterEndSteps) - 1, false);
    int status = 0;
    {
        ReplayTimeline::Create();
        WindowPlayer player(runner, keeper, wake);
        std::unique_ptr<engine::FrameLoop> loop = CreateWindowFrameLoop();
        if (auto* sdl = dynamic_cast<engine::SdlFrameLoop*>(loop.get())) {
            sdl->setStepControl(engine::SdlFrameLoop::StepControl{
                [&player](engine::Runtime& r, double real) { return player.Advance(r, real); },
                [&player](int key) { player.KeyDown(key); }});
        }
        engine::Log::setLevel(level);
        status = loop ? loop->Run(rt, cfg) : 2;
    }
    if (!g_replaced) {
        auto m = ReplaySnapshots::Message::Of(ReplaySnapshots::Message::Kind::Closed);
        m.status = status;
        keeper.Send(m);
    }
    std::fflush(nullptr);
    ::_exit(status);
}

// The keeper: fights the battle once, from the start to a little past its result, parking a copy
// every keepEvery steps, and answers the windows' seeks by waking the nearest copy. One window is
// up at a time: the one it replaces goes once the new one has drawn.
int KeepAndShow(engine::Runtime& rt, ReplayRunner& runner, long long firstTarget, double speed,
                const engine::FrameLoopConfig& cfg, engine::LogLevel level) {
    ReplaySnapshots keeper;
    const long long end = runner.lastStep() + kAfterEndSteps;
    const long long keepEvery =
        (std::max(kKeepEverySteps, (end + kMaxCopies - 1) / kMaxCopies) + kKeepEverySteps - 1) /
        kKeepEverySteps * kKeepEverySteps;
    if (auto woken = keeper.Park(0)) RunWindow(rt, runner, keeper, *woken, cfg, level);
    if (keeper.count() == 0) {
        // Without even the first copy there is no window to wake.
        engine::Log::Error(
            "replay: the viewer could not fork its first copy (see above); --headless --seek "
            "still draws any moment");
        return 1;
    }
    std::optional<ReplaySnapshots::Wake> wanted =
        ReplaySnapshots::Wake{std::max(1LL, firstTarget), speed, false};
    pid_t shown = -1, coming = -1;
    auto wokenAt = std::chrono::steady_clock::now();
    long long wokenFor = 0;
    int quiet = 0;  // polls since a window last spoke
    for (;;) {
        const bool fighting = runner.step() < end && !rt.quitRequested();
        ReplaySnapshots::Message m;
        while (keeper.Receive(m, fighting ? 0 : 100)) {
            quiet = 0;
            using Kind = ReplaySnapshots::Message::Kind;
            if (m.kind == Kind::Seek && (m.from == shown || shown < 0)) {
                wanted = m.wake;
                wokenAt = std::chrono::steady_clock::now();
            } else if (m.kind == Kind::Shown) {
                if (shown > 0 && shown != m.from) ::kill(shown, SIGTERM);
                if (coming > 0 && coming != m.from) ::kill(coming, SIGTERM);
                shown = m.from;
                coming = -1;
                engine::Log::Info(
                    "replay: step ", wokenFor, " shown ",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wokenAt)
                        .count(),
                    " ms after the seek");
            } else if (m.kind == Kind::Closed && m.from == shown) {
                if (coming > 0) ::kill(coming, SIGTERM);
                return m.status;
            }
        }
        if (wanted) {
            // A moment not fought yet is woken from once it is near: the copy then fights less.
            const long long at = keeper.NearestAtOrBefore(wanted->target);
            if (at >= 0 && (wanted->target - at <= keepEvery || !fighting)) {
                if (!keeper.WakeNearest(*wanted)) {
                    engine::Log::Error("replay: the kept moment at step ", at, " is gone");
                    return 1;
                }
                coming = 0;  // named by its first message
                wokenFor = wanted->target;
                wanted.reset();
            }
        }
        if (fighting) {
            runner.StepTo(rt, runner.step() + 1, false);
            if (runner.step() % keepEvery == 0)
                if (auto woken = keeper.Park(runner.step()))
                    RunWindow(rt, runner, keeper, *woken, cfg, level);
        } else if (++quiet % 20 == 0 && shown > 0 && ::kill(shown, 0) != 0 && coming < 0) {
            engine::Log::Error("replay: the window ended without a word");
            return 1;
        }
    }
}

}  // namespace

int RunReplayCommand(int argc, char** argv) {
    Args a;
    if (const std::string problem = Parse(argc, argv, a); !problem.empty()) {
        std::fprintf(stderr, "toyfront replay: %s\n%s", problem.c_str(), kUsage);
        return 2;
    }
    if (a.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The viewer opened from the game speaks the game's language, not only the device's.
    UseLanguageOption(a.lang);
    const engine::LogLevel oldLevel = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Warning);
    std::string error;
    if (!GameSetup::LoadContent(GameContent::FindDirectory(""), error)) {
        std::fprintf(stderr, "toyfront replay: bad content: %s\n", error.c_str());
        return 1;
    }
    ReplayFile file;
    if (!ReplayFile::ReadFile(a.file, file, error) || !ReplayRunner::Check(file, error)) {
        std::fprintf(stderr, "toyfront replay: %s\n", error.c_str());
        return 2;
    }

    int status = 0;
    {
        ReplayRunner runner;
        engine::Runtime rt;
        if (!runner.Load(file, error)) {
            std::fprintf(stderr, "toyfront replay: %s: %s\n", a.file.c_str(), error.c_str());
            return 2;
        }
        const long long target = a.seekGiven ? std::min(runner.StepAt(a.seek), runner.lastStep()) : 0;
        engine::FrameLoopConfig cfg;
        cfg.headless = a.headless;
        cfg.width = a.width;
        cfg.height = a.height;
        cfg.fullscreen = false;
        cfg.frameSeconds = rt.frameSeconds();
        if (a.headless) {
            // The moment is reached by fighting from the start without drawing; the loop then
            // draws its last step. Drawing every step shows what playing to it looks like.
            MatchTheScreen(rt, a.width, a.height, engine::HeadlessFrameLoop::kDpi, false);
            std::unique_ptr<engine::FrameLoop> loop = CreateWindowFrameLoop();
            if (!loop) return 2;
            if (a.drawEveryStep) {
                cfg.frames = static_cast<int>(std::max(1LL, target));
            } else {
                runner.StepTo(rt, target - 1, false);
                cfg.frames = 1;
            }
            cfg.screenshotPath = a.screenshot;
            status = loop->Run(rt, cfg);
            std::printf("replay %s at %.2f s (step %lld of %lld)\n", a.file.c_str(),
                        static_cast<double>(runner.step()) * rt.frameSeconds(), runner.step(),
                        runner.lastStep());
        } else {
            // A desktop window has a mouse; its size is the one asked for until it reports its own.
            MatchTheScreen(rt, a.width, a.height, 0.f, true);
            cfg.frames = -1;
            engine::Log::setLevel(oldLevel);
            status = KeepAndShow(rt, runner, target, a.speed, cfg, oldLevel);
        }
    }
    engine::Log::setLevel(oldLevel);
    return status;
}

}  // namespace toyfront
