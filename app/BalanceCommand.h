#pragma once
// "toyfront balance ...": every campaign mission of each side fought over many seeds by the
// modelled player (CampaignPlayerModel), spread over worker processes, written as a CSV and one
// win-rate chart per side.
namespace toyfront {

// argv[1] is "balance". Returns the process exit status: 0 done, 1 a run or chart that failed,
// 2 bad arguments.
int RunBalanceCommand(int argc, char** argv);

}  // namespace toyfront
