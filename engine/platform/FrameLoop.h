#pragma once
// The outer loop that drives a Runtime: the headless loop for tests and the simulator
// (HeadlessFrameLoop.h) and the window loop of the SDL back-end. A loop owns the pace of frames,
// feeds input, keeps Screen up to date, stops when the runtime asks (Application::Quit) or after
// cfg.frames frames, and raises the application quit hooks once before it returns.
#include <string>

namespace engine {

class Runtime;

struct FrameLoopConfig {
    bool headless = false;
    int frames = -1;                 // frames to run; -1 runs until Application::Quit
    int width = 1280, height = 720;  // pixels: the window, or the screen a headless run pretends
    bool fullscreen = false;
    std::string screenshotPath;  // when set, the last frame is written there as PNG
    // The fixed step every frame advances (unscaled seconds): the physics step the battle's content
    // is tuned for. The window runs as many of them as real time asks and draws after them.
    float frameSeconds = 0.02f;
    // Headless: frames take uneven real times (a fixed pseudo-random series, 4 to 70 ms) paced
    // onto the fixed step as the window paces them; frames counts the frames that stepped.
    bool varyFrameTimes = false;
};

class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Runs until quit or the frame count; returns the process exit status (0 on a normal end).
    virtual int Run(Runtime& rt, const FrameLoopConfig& cfg) = 0;
};

}  // namespace engine
