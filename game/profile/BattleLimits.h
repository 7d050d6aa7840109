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
};

}  // namespace toyfront
