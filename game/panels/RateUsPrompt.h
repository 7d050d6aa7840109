#pragma once
// The rate-us prompt: after some campaign victories the battle asks it to invite the player to
// rate the game. The invitation is an in-game dialog (RateUsPanel) with three answers:
//   rate   opens this game's page in the store through the platform's open-URL, which only
//          passes store, web and mail addresses on; the player is not asked again
//   later  closes the dialog; the next invitation shows it again
//   never  closes it for good: the answer is stored and no invitation shows it again
// The battle reaches it through BattleLinks::ratePrompt (Install puts it there).
#include <string>

#include "game/battle/BattleLinks.h"

namespace toyfront {

class RateUsPrompt final : public BattleLinks::RatePrompt {
public:
    // Stored setting (int): 1 once the player has rated or said never.
    static constexpr const char* kDoneKey = "RateUsDone";

    static RateUsPrompt& Instance();
    // Puts the prompt into BattleLinks::ratePrompt (for the current run; idempotent).
    static void Install();

    // Shows the dialog unless the player has rated or said never.
    void ShowRatePrompt() override;
    // Whether the player has rated or said never.
    static bool done();

    static void Rate();
    static void Later();
    static void Never();

    // This game's page in the store: the store app's address on a phone, its web page elsewhere.
    static std::string StoreUrl();

private:
    RateUsPrompt() = default;
    static void MarkDone();
};

}  // namespace toyfront
