#include "app/SimulateCommand.h"

#include <cstdio>

namespace toyfront {

int RunSimulateCommand(int /*argc*/, char** /*argv*/) {
    std::fputs("simulate: no battle is built into this binary yet\n", stderr);
    return 2;
}

}  // namespace toyfront
