// `toyfront balance`: its arguments, and a tiny run's CSV and charts, the same on any number of
// worker processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::TempDir;

// Runs the balance command inside the test process and judges it by its exit status, its two
// output streams and the files it leaves. Balance builds the argument vector, captures both
// streams and hands back an Outcome; ReadFile and Lines then split the written CSV into rows. Bad
// arguments and an unusable output path must end with status 2, while a run of four battles is
// done twice, with one job and with two, and must give the same CSV. Both runs share their
// settings and differ only in directory and job count.
struct Outcome {
    int status;
    std::string out, err;
};

// The two leading words stand where the program and subcommand names would. They are inserted
// before any pointer is taken, because argv points into these strings and a later insertion could
// move them.
Outcome Balance(std::vector<std::string> args) {
    args.insert(args.begin(), {"toyfront", "balance"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = toyfront::RunBalanceCommand(static_cast<int>(argv.size()), argv.data());
    // Both captures end here, since GoogleTest allows one capture per stream at a time and the
    // next call starts new ones.
    return Outcome{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// A file that cannot be opened gives an empty string, not a failure, so callers have to check the
// content too.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A newline at the end adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

TEST(BalanceCommandTest, AWrongArgumentGetsOneLineAndStatusTwo) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    // The rows use both "--name value" and "--name=value". A side is checked twice: 'x' fails the
    // general 0 to 9 check, while 7 passes it and fails the narrower 0 to 2, which is why that row
    // names a content directory.
    const Row rows[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--seeds"}, "option --seeds needs a value"},
        {{"--seeds", "0"}, "--seeds must be from 1 to 10000, not '0'"},
        {{"--seeds", "many"}, "--seeds must be from 1 to 10000, not 'many'"},
        {{"--jobs", "-2"}, "--jobs must be from 1 to 256, not '-2'"},
        {{"--side", "x"}, "--side must be a side index from 0 to 9, not 'x'"},
        {{"--side", "7", "--content-dir", TOYFRONT_CONTENT_DIR}, "--side must be from 0 to 2"},
        {{"--missions=0"}, "--missions must be a number of missions from 1 on, not '0'"},
        {{"--points", "20000"}, "--points must be from 1 to 10000, not '20000'"},
        {{"--out="}, "--out needs a directory"},
    };
    for (const Row& r : rows) {
        const Outcome o = Balance(r.args);
        EXPECT_EQ(o.status, 2) << r.message;
        // The whole stream is compared, so a second line or a usage text would fail as well.
        EXPECT_EQ(o.err, "toyfront balance: " + r.message + "\n");
        EXPECT_EQ(o.out, "");
    }
}

TEST(BalanceCommandTest, AnOutputPathThatIsAFileIsRefused) {
    TempDir dir;
    const auto file = dir.path() / "taken";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // command runs.
    std::ofstream(file) << "x";
    const Outcome o = Balance({"--out", file.string(), "--content-dir", TOYFRONT_CONTENT_DIR});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "toyfront balance: --out: cannot make the directory " + file.string() + "\n");
}

TEST(BalanceCommandTest, ATinyRunWritesOneRowAMissionTheSameOnAnyNumberOfWorkers) {
    TempDir one, two;
    // Two missions with two seeds each make the 4 battles looked for in the printed summary.
    const std::vector<std::string> tiny = {"--side",        "2",
                                           "--missions",    "2",
                                           "--seeds",       "2",
                                           "--points",      "200",
                                           "--content-dir", TOYFRONT_CONTENT_DIR};
    auto with = [&](const std::filesystem::path& out, const char* jobs) {
        std::vector<std::string> a = tiny;
        a.insert(a.end(), {"--out", out.string(), "--jobs", jobs});
        return a;
    };
    const Outcome a = Balance(with(one.path(), "1"));
    ASSERT_EQ(a.status, 0) << a.err;
    const Outcome b = Balance(with(two.path(), "2"));
    ASSERT_EQ(b.status, 0) << b.err;

    const std::string csv = ReadFile(one.path() / "balance.csv");
    EXPECT_EQ(ReadFile(two.path() / "balance.csv"), csv) << "workers change the speed, never the result";
    const std::vector<std::string> lines = Lines(csv);
    // One header and one row for each of the two missions. Two missing files would compare equal
    // above, but they would fail here.
    ASSERT_EQ(lines.size(), 3u) << csv;
    EXPECT_EQ(lines[0],
              "side,mission,seeds,wins,losses,undecided,win_rate,goal,mean_seconds,coins_earned,player_level,"
              "enemy_level");
    for (int m = 0; m < 2; ++m) {
        // The starting values are ones the checks below refuse, so a field left unread cannot
        // pass; enemy starts at 99 because a negative level is expected there.
        int side = -1, mission = -1, seeds = -1, wins = -1, losses = -1, undecided = -1, coins = -1,
            enemy = 99;
        double rate = -1, goal = -1, seconds = -1, level = -1;
        ASSERT_EQ(
            std::sscanf(lines[1 + m].c_str(), "%d,%d,%d,%d,%d,%d,%lf,%lf,%lf,%d,%lf,%d", &side, &mission,
                        &seeds, &wins, &losses, &undecided, &rate, &goal, &seconds, &coins, &level, &enemy),
            12)
            << lines[1 + m];
        EXPECT_EQ(side, 2);
        EXPECT_EQ(mission, m);
        EXPECT_EQ(seeds, 2);
        EXPECT_EQ(wins + losses + undecided, 2);
        // The rate is a percentage of two seeds, so one win gives 50 and two give 100.
        EXPECT_DOUBLE_EQ(rate, 50.0 * wins);
        // The second mission's goal is 90 - 40/59, about 89.32; the tolerance accepts that figure
        // rounded to 89.3.
        EXPECT_NEAR(goal, 90.0 - 40.0 * m / 59.0, 0.05) << "from 90 at the first mission to 50 at the 60th";
        EXPECT_GT(seconds, 0.0);
        EXPECT_GE(level, 0.0);
        EXPECT_EQ(enemy, -2) << "the first missions' computer armies fight below their base values";
        // The column holds what was earned before the mission, so the reward for mission 0 first
        // shows in the row of mission 1.
        EXPECT_EQ(coins, m == 0 ? 0 : 100) << "the first mission's win reward";
    }
    EXPECT_TRUE(std::filesystem::exists(one.path() / "balance-side-2.png"));
    EXPECT_FALSE(std::filesystem::exists(one.path() / "balance-side-0.png")) << "only the side asked for";
    EXPECT_NE(a.out.find("4 battles (2 seeds a mission) on 1 worker processes"), std::string::npos) << a.out;
}

}  // namespace
