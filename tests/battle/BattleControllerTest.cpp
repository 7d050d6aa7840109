// The battle flow: set-up, start, the decision, the delayed result and its reward.
#include "game/battle/BattleField.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;

namespace {

// Follows a battle from set-up to its paid result. Tests Load a battle, usually place units for
// team 0 and start it, then bring about the decision with KillGround or by calling Win. The
// decision takes effect at once (end flag, half speed, experience), while the counters, reward and
// result panel wait for a delay that RunSeconds has to pass. Outcomes are read from pd, from the
// calls recorded in rec and from the saved values in store.
class BattleControllerTest : public test::BattleTest {
protected:
    // Takes far more armour than a unit has from each ground unit of the team. Planes and
    // artillery are left alone, since losing the last ground unit is what decides a battle.
    void KillGround(int team) {
        // A copy, because dying units leave the team's list while the loop is still running.
        const std::vector<Bot*> units = bc->teamsInfos[static_cast<std::size_t>(team)].botsTanks;
        for (Bot* b : units) b->AddArmor(-1e6f);
    }
};

TEST_F(BattleControllerTest, CampaignSetUpSpawnsTheEnemyCountsTheBattleAndShowsTheZone) {
    Link();
    Load(GameType::Deafult, 0, 1, 0);
    BattleField* field = gc->currentBattleField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(bc->teamsInfos[0].startPlace, field->startPoints[0]);
    EXPECT_EQ(bc->teamsInfos[1].startPlace, field->startPoints[1]);
    EXPECT_EQ(bc->teamsInfos[0].botsCount(), 0) << "the player places team 0";
    EXPECT_GT(bc->teamsInfos[1].botsCount(), 0);
    EXPECT_TRUE(field->spawnZoneGO->activeSelf());
    // The battle is counted during set-up, before StartBattle is called.
    EXPECT_EQ(pd->countrys[0].battlesCount, 1);
    // Two teams by three sides, all zero: the enemy army that Load spawned is not entered in this
    // table.
    EXPECT_EQ(gc->countVehicles, (std::vector<std::vector<int>>(2, std::vector<int>(3, 0))));
    EXPECT_FALSE(gc->isStartBattle);

    Spawn(0, 0, TypeOf(0, BotType::Tank), engine::Vector3(-40.f, 0.f, -50.f), true);
    gc->StartBattle();
    EXPECT_TRUE(gc->isStartBattle);
    EXPECT_FALSE(field->spawnZoneGO->activeSelf());
    EXPECT_EQ(rec.Count("HideSelectSoldier"), 1);
    for (Bot* b : bc->teamsInfos[1].botsTanks) EXPECT_TRUE(b->target) << "every unit gets an enemy";
}

TEST_F(BattleControllerTest, AVictoryIsCountedPaidAndShownOneDelayLater) {
    Link();
    Load(GameType::Deafult, 0, 2, 14);
    Spawn(0, 0, TypeOf(0, BotType::Tank), engine::Vector3(-40.f, 0.f, -50.f), true);
    gc->StartBattle();
    const int winsBefore = pd->countWins;
    KillGround(1);
    // No time has run since the kill, so the decision falls within the last ground unit's death.
    EXPECT_TRUE(gc->isGameEnd);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the closing shot runs at half speed";
    EXPECT_EQ(rec.Count("HideGameMenu"), 1);
    EXPECT_EQ(rec.Count("FollowDecidingUnit 20 1.000000"), 1);
    EXPECT_EQ(pd->playerExp, pd->winAtMissionExp) << "the experience comes with the decision";
    // One second of game time is two of real time at half speed.
    RunSeconds(0.9f);
    // 0.9 s stops just short of the one-second delay; the 0.2 s that follow bring the total to 1.1
    // s and past it.
    EXPECT_EQ(pd->countWins, winsBefore);
    EXPECT_EQ(rec.Count("ShowWinMenu"), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(pd->countWins, winsBefore + 1);
    EXPECT_EQ(pd->countrys[0].winCount(), 1);
    EXPECT_EQ(rec.Count("ShowWinMenu"), 1);
    // Mission 14 with five missions a band is band 2.
    const int reward = pd->rewardForLevel[2].winReward;
    EXPECT_EQ(gc->reward, reward);
    // The balance equals the reward, so it was paid exactly once, onto an empty account.
    EXPECT_EQ(pd->gold(), reward);
    EXPECT_EQ(rec.Count("SetRewardText " + std::to_string(reward)), 1);
    // Read from the store and not from pd; the default of -1 makes a missing key fail.
    EXPECT_EQ(store->GetInt("countWins", -1), winsBefore + 1) << "saved";
    EXPECT_EQ(rec.Count("ShowLoseMenu"), 0);
}

TEST_F(BattleControllerTest, ALateLossDuringTheDelayShowsOnlyTheVictory) {
    Link();
    Load(GameType::Deafult, 0, 1, 0);
    Spawn(0, 0, TypeOf(0, BotType::Tank), engine::Vector3(-40.f, 0.f, -50.f), true);
    gc->StartBattle();
    KillGround(1);
    RunSeconds(0.5f);
    // Half a second in, the first result is still pending, so this second decision could replace
    // it or add another.
    KillGround(0);  // the winner's last ground unit dies during the delay
    RunSeconds(2.f);
    EXPECT_EQ(rec.Count("ShowWinMenu"), 1);
    EXPECT_EQ(rec.Count("ShowLoseMenu"), 0);
    EXPECT_EQ(pd->countWins, 1);
    EXPECT_EQ(pd->countLose, 0);
    EXPECT_EQ(gc->reward, pd->rewardForLevel[0].winReward);
    // The later loss of team 0 does not overwrite the team that lost first, and the result follows
    // that one.
    EXPECT_EQ(bc->firstLosingTeam, 1);
    // Each decision pays its experience; only the first result counts.
    EXPECT_EQ(pd->playerExp, pd->winAtMissionExp + pd->loseAtMissionExp);
}

TEST_F(BattleControllerTest, ADefeatCountsALossAndPaysTheLoseReward) {
    Link();
    Load(GameType::Deafult, 1, 0, 37);
    Spawn(0, 1, TypeOf(1, BotType::Tank), engine::Vector3(-40.f, 0.f, -50.f), true);
    gc->StartBattle();
    KillGround(0);
    RunSeconds(1.1f);
    EXPECT_EQ(pd->countLose, 1);
    EXPECT_EQ(pd->countWins, 0);
    EXPECT_EQ(rec.Count("ShowLoseMenu"), 1);
    EXPECT_EQ(gc->reward, pd->rewardForLevel[7].loseReward);  // 37 / 5 = band 7
    EXPECT_EQ(pd->playerExp, pd->loseAtMissionExp);
    // The line naming the winning side stays empty and hidden in a campaign battle; only the
    // sandbox test below sees it shown.
    EXPECT_EQ(rec.Count("SetWinSideText '' hidden"), 1);
}

TEST_F(BattleControllerTest, TwoWinsRaiseTheSingleKindEventTwiceAndScheduleOneResult) {
    Link();
    Load(GameType::Deafult);
    int oneKind = 0, saved100 = 0;
    gc->OnlyOneTypeOfUnits += [&oneKind] { ++oneKind; };
    gc->WinWithSaved100PTS += [&saved100] { ++saved100; };
    // 100 saved points are enough to raise the second event.
    gc->savedMoney = 100;
    // Win is called without StartBattle, so no kinds have been collected. Each call raises both
    // events, but the second must not schedule another result.
    gc->Win();
    gc->Win();
    EXPECT_EQ(oneKind, 2) << "an empty list of kinds counts as one kind";
    EXPECT_EQ(saved100, 2);
    RunSeconds(1.1f);
    EXPECT_EQ(rec.Count("ShowWinMenu"), 1);
    EXPECT_EQ(pd->countWins, 1);
}

TEST_F(BattleControllerTest, TheSingleKindTestLooksAtTheSoundClassesOfTeamZeroAtTheStart) {
    struct Row {
        const char* why;
        std::vector<int> types;  // unit types of side 0 placed for team 0
        int expected;
    };
    const int rifle = TypeNamed(0, "Rifleman"), mg = TypeNamed(0, "Machinegunner");  // Rifle, Auto
    const Row rows[] = {{"two riflemen are one kind", {rifle, rifle}, 1},
                        {"rifle and machine gun are two", {rifle, mg}, 0}};
    for (const Row& r : rows) {
        Restart();
        Load(GameType::Deafult);
        float x = -40.f;
        // x moves before it is used, so the units stand at -37 and -34 and not on one spot.
        for (int t : r.types) Spawn(0, 0, t, engine::Vector3(x += 3.f, 0.f, -50.f), true);
        int raised = 0;
        gc->OnlyOneTypeOfUnits += [&raised] { ++raised; };
        gc->StartBattle();
        // The list gets one entry per unit, not per kind: two riflemen give two equal entries, and
        // Win compares them. It is filled at StartBattle, so units have to be placed before that.
        EXPECT_EQ(bc->typeOfAlly.size(), r.types.size()) << r.why;
        gc->Win();
        EXPECT_EQ(raised, r.expected) << r.why;
    }
}

TEST_F(BattleControllerTest, TheRatePromptFollowsTheSeventhNinthAndEleventhVictory) {
    struct Row {
        int winsBefore;
        bool prompt;
    };
    const Row rows[] = {{5, false}, {6, true}, {7, false}, {8, true}, {10, true}};
    for (const Row& r : rows) {
        Restart();
        Link();
        Load(GameType::Deafult);
        // The figure before this victory; the delayed result adds one. A row with 6 is therefore
        // the seventh victory and prompts, while 7 is the eighth and does not.
        pd->countWins = r.winsBefore;
        gc->Win();
        RunSeconds(1.1f);
        EXPECT_EQ(rec.Count("ShowRatePrompt"), r.prompt ? 1 : 0) << "victory " << r.winsBefore + 1;
    }
}

TEST_F(BattleControllerTest, RewardBandsFollowTheMissionId) {
    struct Row {
        int mission, step, band;
    };
    // The band is the mission divided by the step, rounded down: 4 / 5 = 0, 5 / 5 = 1, 59 / 5 =
    // 11, 14 / 7 = 2 and 59 / 60 = 0.
    const Row rows[] = {{0, 5, 0}, {4, 5, 0}, {5, 5, 1}, {14, 5, 2}, {59, 5, 11}, {14, 7, 2}, {59, 60, 0}};
    for (const Row& r : rows) {
        Restart();
        Load(GameType::Deafult, 0, 1, r.mission);
        // Can still be changed after Load, because the band is worked out for the result.
        pd->stepForRewards = r.step;
        gc->Win();
        RunSeconds(1.1f);
        EXPECT_EQ(gc->reward, pd->rewardForLevel[static_cast<std::size_t>(r.band)].winReward)
            << "mission " << r.mission << " step " << r.step;
    }
}

TEST_F(BattleControllerTest, ASandboxBattleIsAlwaysAVictoryPayingTheSandboxReward) {
    Link();
    Load(GameType::Sandbox, 2, 0);
    EXPECT_EQ(rec.Count("ShowSelectSoldier"), 1);
    BattleField* field = gc->currentBattleField();
    EXPECT_TRUE(field->sandboxSpawnZoneGOs[0]->activeSelf());
    EXPECT_FALSE(field->sandboxSpawnZoneGOs[1]->activeSelf());
    bc->SpawnBotInZone(engine::Vector3(0.f, 0.f, -60.f), TypeOf(2, BotType::Tank));
    // The first call moves from team 0's zone to team 1's; the second, further down, finds both
    // done and starts the battle.
    gc->GoToNextSandboxPoint();
    EXPECT_EQ(gc->curSandboxPoint, 1);
    EXPECT_FALSE(field->sandboxSpawnZoneGOs[0]->activeSelf());
    EXPECT_TRUE(field->sandboxSpawnZoneGOs[1]->activeSelf());
    EXPECT_FALSE(gc->isStartBattle);
    // The sandbox places units of the selected side, so team 1 gets side 0 from here on.
    pd->selectedCountry = 0;
    bc->SpawnBotInZone(engine::Vector3(0.f, 0.f, 60.f), TypeOf(0, BotType::Tank));
    gc->GoToNextSandboxPoint();
    EXPECT_TRUE(gc->isStartBattle);
    EXPECT_EQ(field->startCameraPositionTransform->position().y, 0.f);
    // Team first, then side: team 0 has one unit of side 2, and team 1 one of side 0.
    EXPECT_EQ(gc->countVehicles[0][2], 1);
    EXPECT_EQ(gc->countVehicles[1][0], 1);
    // Team 0 (side 2) loses: still a victory for the player.
    KillGround(0);
    RunSeconds(1.1f);
    // The text numbers the teams from 1: team 1 won, so it reads 2, although that team's units are
    // of side 0.
    EXPECT_EQ(rec.Count("SetWinSideText 'SIDE 2 WIN!' shown"), 1);
    EXPECT_EQ(rec.Count("ShowWinMenu"), 1);
    EXPECT_EQ(gc->reward, pd->sandboxReward);
    EXPECT_EQ(pd->gold(), pd->sandboxReward);
    // None of the campaign's counters move, whichever team wins; only money and experience do.
    EXPECT_EQ(pd->countWins, 0);
    EXPECT_EQ(pd->countLose, 0);
    EXPECT_EQ(pd->playerExp, pd->winAtSandBoxExp);
    EXPECT_EQ(pd->countrys[2].battlesCount, 0) << "only campaign battles are counted";
}

TEST_F(BattleControllerTest, SandboxPairingIsCountedOnlyForTwoDifferentSingleSideTeams) {
    struct Row {
        const char* why;
        std::vector<int> team0, team1;  // units per side
        int a, b;                       // the pair counted, or -1
    };
    // A pair counts when each team has exactly one non-zero entry and the two stand at different
    // sides. {4, 0, 0} against {0, 0, 2} gives sides 0 and 2; how many units there are makes no
    // difference.
    const Row rows[] = {
        {"team 0 of sides 1 and 2", {0, 2, 1}, {3, 0, 0}, -1, -1},
        {"side 0 against side 2", {4, 0, 0}, {0, 0, 2}, 0, 2},
        {"both teams side 1", {0, 1, 0}, {0, 5, 0}, -1, -1},
        {"team 1 of two sides", {0, 0, 3}, {1, 1, 0}, -1, -1},
        {"an empty team 0", {0, 0, 0}, {0, 1, 0}, -1, -1},
    };
    for (const Row& r : rows) {
        // The second row saves the key that the later rows expect to be absent, so each row needs
        // a fresh start.
        Restart();
        Load(GameType::Sandbox);
        int event = -1;
        gc->OnSanboxBattleStart += [&event](int v) { event = v; };
        // After one more battle this count is 7 while the opposite one is 1, so the event's value
        // shows which of the two it carries.
        pd->countrys[2].SandBoxBattleCount[0] = 6;  // so the event's figure is telling
        // The table is filled by hand, as the check reads these counts and needs no units on the
        // field.
        gc->countVehicles = {r.team0, r.team1};
        gc->CheckIsTargetBattleForAchievement();
        if (r.a < 0) {
            EXPECT_EQ(event, -1) << r.why;
            EXPECT_FALSE(store->HasKey("countrys0SandBoxBattleCount2")) << r.why << ": nothing saved";
        } else {
            // The battle is entered from both sides: side 0 against 2 goes from 0 to 1, and side 2
            // against 0 from 6 to 7.
            EXPECT_EQ(pd->countrys[0].SandBoxBattleCount[2], 1) << r.why;
            EXPECT_EQ(pd->countrys[2].SandBoxBattleCount[0], 7) << r.why;
            EXPECT_EQ(event, 7) << r.why << ": side 2's count against side 0";
            EXPECT_EQ(store->GetInt("countrys0SandBoxBattleCount2", 0), 1) << r.why << ": saved";
        }
    }
}

}  // namespace
