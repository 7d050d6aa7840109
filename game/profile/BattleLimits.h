#pragma once
// The largest battle the game agrees to run. Every unit looks for targets among all enemies and
// every shot is checked against every unit, so the work of one frame grows with the square of the
// units on the field; past these figures a battle on a phone falls far behind its clock and a
// headless run grows without end. Content, the command line and army files are refused beyond
// them with a message, and the spawner never places more.
namespace toyfront {

struct BattleLimits {
    // Units one team may field at once: fifteen times a full army of the shipped content.
    static constexpr int kMaxUnitsPerTeam = 200;
    // Battle points of one side (pointsToBots, --points): ten times the shipped budget. With the
    // cheapest unit type this is far more than kMaxUnitsPerTeam units, which still caps it.
    static constexpr int kMaxPointsBudget = 10000;
    // Game seconds a simulated battle may be given before it is called undecided: one hour.
    static constexpr double kMaxBattleSeconds = 3600.0;

    // The ceiling of a benchmark run (`toyfront simulate --bench`, the programs in bench/), which
    // measures how the simulation scales well past what a player may field: up to 2 x 4,350
    // units. Nothing a player reaches uses it; the game and plain `simulate` keep the caps above.
    static constexpr int kBenchmarkUnitsPerTeam = 5000;
    static constexpr int kBenchmarkPointsBudget = 400000;

    // The caps in force for one battle.
    struct Ceiling {
        int unitsPerTeam = kMaxUnitsPerTeam;
        int pointsBudget = kMaxPointsBudget;
    };
    static constexpr Ceiling Game() { return {}; }
    static constexpr Ceiling Benchmark() { return {kBenchmarkUnitsPerTeam, kBenchmarkPointsBudget}; }
};

}  // namespace toyfront
