#pragma once
// "toyfront simulate ...": one battle run headless on the deterministic clock.
namespace toyfront {

// argv[1] is "simulate". Returns the process exit status.
int RunSimulateCommand(int argc, char** argv);

}  // namespace toyfront
