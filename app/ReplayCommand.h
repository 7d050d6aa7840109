#pragma once
// `toyfront replay FILE`: a recorded battle fought again, in a window with a timeline, or headless
// to one moment for a screenshot.
namespace toyfront {

// argv[1] is "replay". Returns the exit status.
int RunReplayCommand(int argc, char** argv);

}  // namespace toyfront
