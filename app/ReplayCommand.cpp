#include "app/ReplayCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/WindowLoopFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/SdlFrameLoop.h"
#include "game/profile/GameContent.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"
#include "game/scenes/ReplayTimeline.h"

namespace toyfront {

namespace {

constexpr const char* kUsage =
    "usage: toyfront replay FILE [--seek S] [--speed X] [--windowed] [--size WxH]\n"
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

// The window's pace: its own speed and pause over the fixed step; a seek fights the battle again
// from the start to the wanted step.
class WindowPlayer {
public:
    WindowPlayer(ReplayRunner& runner, double speed) : _runner(runner), _speed(speed) {}

    int Advance(engine::Runtime& rt, double realSeconds) {
        ReplayTimeline::State& ui = ReplayTimeline::state();
        const float step = rt.frameSeconds();
        if (_seekTo >= 0) {
            const long long target = std::clamp(_seekTo, 1LL, std::max(1LL, _runner.lastStep()));
            _seekTo = -1;
            _carried = 0.0;
            std::string error;
            if (target <= _runner.step() || _runner.step() == 0) {
                if (!_runner.Restart(error)) {
                    engine::Log::Error("replay: ", error);
                    rt.RequestQuit();
                    return 0;
                }
            }
            _runner.StepTo(rt, target, true);
            Publish(rt);
            return 1;
        }
        if (ui.paused || _runner.step() >= _runner.lastStep() + kAfterEndSteps) {
            // Nothing moves; the picture stays as it is.
            Publish(rt);
            return 0;
        }
        _carried += realSeconds * _speed;
        long long due = static_cast<long long>(std::floor((_carried + 1e-6) / step));
        if (due <= 0) return 0;
        _carried -= static_cast<double>(due) * step;
        due = std::min<long long>(due, kMaxStepsPerFrame);
        _runner.StepTo(rt, _runner.step() + due, true);
        Publish(rt);
        return static_cast<int>(due);
    }

    void KeyDown(int key) {
        ReplayTimeline::State& ui = ReplayTimeline::state();
        const long long perSecond = std::max(1LL, _runner.StepAt(1.0));
        const long long now = _runner.step();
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
                _seekTo = std::max(1LL, now - 10 * perSecond);
                break;
            case engine::KeyCode::RightArrow:
                _seekTo = now + 10 * perSecond;
                break;
            case engine::KeyCode::Home:
                _seekTo = 1;
                break;
            case engine::KeyCode::Escape:
                // Escape (the phone's back key) closes the viewer: from a result panel, back to it.
                engine::Runtime::Current().RequestQuit();
                break;
            default:
                if (key >= static_cast<int>(engine::KeyCode::Alpha0) &&
                    key <= static_cast<int>(engine::KeyCode::Alpha0) + 9)
                    _seekTo = std::max(
                        1LL, _runner.lastStep() * (key - static_cast<int>(engine::KeyCode::Alpha0)) / 10);
                break;
        }
        ui.speed = _speed;
    }

    void SeekTo(long long step) { _seekTo = step; }

private:
    void Publish(engine::Runtime& rt) {
        ReplayTimeline::State& ui = ReplayTimeline::state();
        ui.seconds = static_cast<double>(_runner.step()) * rt.frameSeconds();
        ui.totalSeconds = static_cast<double>(_runner.lastStep()) * rt.frameSeconds();
        ui.speed = _speed;
    }

    // A little of the closing after the result, then the picture holds.
    static constexpr long long kAfterEndSteps = 150;
    static constexpr long long kMaxStepsPerFrame = 40;
    ReplayRunner& _runner;
    double _speed;
    double _carried = 0.0;
    long long _seekTo = -1;
};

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
        std::unique_ptr<engine::FrameLoop> loop = CreateWindowFrameLoop();
        if (!loop) return 2;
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
            ReplayTimeline::Create();
            WindowPlayer player(runner, a.speed);
            if (target > 0) player.SeekTo(target);
            if (auto* sdl = dynamic_cast<engine::SdlFrameLoop*>(loop.get())) {
                sdl->setStepControl(engine::SdlFrameLoop::StepControl{
                    [&player](engine::Runtime& r, double real) { return player.Advance(r, real); },
                    [&player](int key) { player.KeyDown(key); }});
            }
            cfg.frames = -1;
            engine::Log::setLevel(oldLevel);
            status = loop->Run(rt, cfg);
        }
    }
    engine::Log::setLevel(oldLevel);
    return status;
}

}  // namespace toyfront
