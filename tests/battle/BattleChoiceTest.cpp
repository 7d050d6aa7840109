// The one check of a battle choice, which the game's start, the simulator and the tests share:
// what it lets through and the words it refuses with.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/BattleChoice.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/BattleSession.h"

using namespace toyfront;

// Runs a table of battle choices through Validate and compares both the verdict and the exact
// message. One column serves both: an empty message means the choice is accepted. The content has
// to be loaded first, because the choices are judged against its sides and missions.
TEST(BattleChoiceTest, RefusesWhatTheContentCannotServe) {
    test::BattleSession::LoadContentOnce();
    const GameContent& content = GameSetup::content();
    // The rows use 2 as the last side and 59 as the last mission, so other content would fail them
    // for the wrong reason.
    ASSERT_EQ(content.sides.size(), 3u) << "the rows below are written for three sides";
    ASSERT_EQ(content.allBattlesCount, 60) << "and sixty missions";
    struct Row {
        BattleChoice choice;
        const char* error;  // empty: accepted
        const char* why;
    };
    // Each refused row breaks a single rule, so its message cannot come from another check.
    const Row rows[] = {
        {{.mode = GameType::Deafult, .side = 0, .enemy = 1, .mission = 0}, "", "the first campaign battle"},
        {{.mode = GameType::Deafult, .side = 2, .enemy = 0, .mission = 59}, "", "the last side and mission"},
        {{.mode = GameType::Sandbox, .side = 1, .enemy = 1, .mission = 0},
         "",
         "a sandbox may pit a side against itself"},
        {{.mode = GameType::Deafult, .side = 1, .enemy = 1, .mission = 0},
         "enemy must differ from side in a campaign battle",
         "but a campaign battle may not"},
        {{.mode = GameType::Deafult, .side = -1, .enemy = 1, .mission = 0},
         "side must be from 0 to 2",
         "below the sides"},
        {{.mode = GameType::Deafult, .side = 3, .enemy = 1, .mission = 0},
         "side must be from 0 to 2",
         "past the sides"},
        {{.mode = GameType::Sandbox, .side = 0, .enemy = 3, .mission = 0},
         "enemy must be from 0 to 2",
         "no such enemy"},
        {{.mode = GameType::Deafult, .side = 0, .enemy = 1, .mission = 60},
         "mission must be from 0 to 59",
         "past the missions"},
        {{.mode = GameType::Deafult, .side = 0, .enemy = 1, .mission = -1},
         "mission must be from 0 to 59",
         "below them"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        std::string error;
        // The right-hand side is true for an empty string, that is, when acceptance is expected.
        EXPECT_EQ(r.choice.Validate(content, "", error), *r.error == '\0');
        // Also requires that an accepted choice leaves the message empty.
        EXPECT_EQ(error, r.error);
        if (*r.error) {
            std::string prefixed;
            EXPECT_FALSE(r.choice.Validate(content, "--", prefixed));
            // Searching from position 0 backwards tests the beginning only: text starting with the
            // prefix gives 0, anything else npos.
            EXPECT_EQ(prefixed.rfind("--", 0), 0u) << "the simulator's words name its options: " << prefixed;
        }
    }
}
