// The result panels' watch button drawn off-screen over won and lost battles, in English and in
// Chinese: beside the report, in the report's blue with the play sign, it opens the viewer on
// the replay the battle just wrote and leaves the player on the result panel. When the replay
// could not be saved the button gives way to a note saying so; where the platform has no viewer
// neither shows.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes every frame there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/window/RenderWindow.h"
#include "game/panels/LostPanel.h"
#include "game/panels/PopupLook.h"
#include "game/panels/WatchReplay.h"
#include "game/panels/WinPanel.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/battlemenus/BattleMenusScreenFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::FrameCapture;
using engine::Rect;

class WatchReplayScreenTest : public test::BattleMenusScreenFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface()) << test::OffscreenSurface::kMissing;
        surface()->UpdateScreen();
        char pattern[] = "/tmp/toyfront-watch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        oldDataPath = engine::Application::persistentDataPath();
        engine::Application::setPersistentDataPath(dir / "data");
        WatchReplay::SetOpener([this](const std::string& file, std::string& error) {
            opened.push_back(file);
            if (!openFails.empty()) {
                error = openFails;
                return false;
            }
            return true;
        });
        StartDrawnMenus();
    }
    void TearDown() override {
        BattleMenusScreenFixture::TearDown();
        WatchReplay::SetOpener(nullptr);
        engine::Application::setPersistentDataPath(oldDataPath);
        LanguageManager::mLanguage = Language::English;
        fs::remove_all(dir);
    }

    // A campaign battle with three of our units placed, fought to its result panel.
    void Fight(bool win, Language language) {
        LanguageManager::mLanguage = language;
        Load(GameType::Deafult);
        BattleLinks::hud->ShowSelectSoldier();
        hud->selectedElementId = 0;
        for (int i = 0; i < 3; ++i) ASSERT_NE(Place(), nullptr);
        gc->StartBattle();
        RunSeconds(0.5f);
        Finish(win);
        // Past the reward count and the first victory's achievement notice (2 s on the battle's
        // half-speed clock).
        Skip(4.6f);
        ASSERT_NE(Result(win), nullptr);
    }
    ResultPanel* Result(bool win) const {
        return win ? static_cast<ResultPanel*>(Panel<WinPanel>())
                   : static_cast<ResultPanel*>(Panel<LostPanel>());
    }
    // Off the result panel and out of the battle, ready for the next one.
    void Leave(bool win) {
        if (win)
            UIManager::Instance().HidePanel<WinPanel>();
        else
            UIManager::Instance().HidePanel<LostPanel>();
        engine::Time::setTimeScale(1);
        Skip(0.6f);
        engine::SceneManager::LoadScene(kOtherScene);
        UIManager::Instance().HidePanel<GamePanel>();
        RunSeconds(0.6f);
    }
    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* out = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(out) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    void Skip(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) runtime->Step(0.05f);
    }
    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static std::string Label(engine::Button* b) {
        engine::Text* t = b ? b->gameObject()->GetComponentInChildren<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Pixels of r within a small distance of colour.
    static int CountNear(const FrameCapture& f, const Rect& r, const Color& colour) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x) {
                const Color c = f.GetPixel(x, y);
                n += std::abs(c.r - colour.r) < 0.08f && std::abs(c.g - colour.g) < 0.08f &&
                             std::abs(c.b - colour.b) < 0.08f
                         ? 1
                         : 0;
            }
        return n;
    }
    static int CountWhite(const FrameCapture& f, const Rect& r) { return CountNear(f, r, Color(1, 1, 1, 1)); }

    fs::path dir;
    fs::path oldDataPath;
    std::vector<std::string> opened;
    std::string openFails;
};

TEST_F(WatchReplayScreenTest, BothResultPanelsOpenTheBattlesOwnReplayInBothLanguages) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    const struct {
        bool win;
        Language language;
        const char* label;
        const char* shot;
    } rows[] = {{true, Language::English, "Watch", "watch-victory-en.png"},
                {true, Language::Chinese, "观看回放", "watch-victory-zh.png"},
                {false, Language::English, "Watch", "watch-defeat-en.png"},
                {false, Language::Chinese, "观看回放", "watch-defeat-zh.png"}};
    std::vector<std::string> files;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shot);
        opened.clear();
        Fight(r.win, r.language);
        if (HasFatalFailure()) return;
        ResultPanel* panel = Result(r.win);

        // This battle's replay, in the data directory, with its result.
        const std::string file = BattleRecorder::Current().lastWritten();
        ASSERT_FALSE(file.empty()) << "the battle wrote no replay";
        EXPECT_EQ(fs::path(file).parent_path(), dir / "data" / BattleRecorder::kReplayFolder);
        ReplayFile replay;
        std::string error;
        ASSERT_TRUE(ReplayFile::ReadFile(file, replay, error)) << error;
        EXPECT_FALSE(replay.result.empty());
        for (const std::string& earlier : files) EXPECT_NE(file, earlier) << "each battle its own file";
        files.push_back(file);

        // Shown beside the report, apart from it, in the report's blue with a white label and icon.
        engine::Button* watch = panel->watchBtn.get();
        ASSERT_TRUE(Shown(watch));
        EXPECT_FALSE(Shown(panel->watchNote.get()));
        EXPECT_EQ(Label(watch), r.label);
        EXPECT_NE(Label(watch), Label(panel->restartBtn.get())) << "not the level's own Replay button";
        const FrameCapture f = Frame(r.shot);
        const Rect on = ScreenRect(watch), report = ScreenRect(panel->reportBtn.get());
        EXPECT_FALSE(on.Overlaps(report));
        EXPECT_NEAR(on.center().y, report.center().y, 1.f);
        EXPECT_GT(CountNear(f, on, PopupLook::kBlue), static_cast<int>(on.width * on.height * 0.4f));
        EXPECT_GT(CountWhite(f, on), 40) << "the label and the play sign";

        // Pressed: the viewer opens on this battle's file and the result panel stays.
        ClickButton(panel->watchBtn);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], file);
        Skip(0.5f);
        EXPECT_NE(Result(r.win), nullptr) << "back from the viewer, the player is on the result panel";
        Leave(r.win);
    }
}

TEST_F(WatchReplayScreenTest, AReplayNotSavedShowsANoteInsteadOfTheButton) {
    // A data directory that cannot hold the replays folder (a file stands where it would go).
    const struct {
        Language language;
        const char* note;
    } rows[] = {{Language::English, "Replay not saved"}, {Language::Chinese, "回放未能保存"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.note);
        // First a battle whose replay is saved, so a stale file name would show if it were kept.
        engine::Application::setPersistentDataPath(dir / "data");
        Fight(true, r.language);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Shown(Result(true)->watchBtn.get()));
        Leave(true);

        fs::create_directories(dir / "blocked");
        std::ofstream(dir / "blocked" / BattleRecorder::kReplayFolder) << "not a folder";
        engine::Application::setPersistentDataPath(dir / "blocked");
        Fight(false, r.language);
        if (HasFatalFailure()) return;
        ResultPanel* panel = Result(false);
        EXPECT_TRUE(BattleRecorder::Current().lastWritten().empty());
        EXPECT_FALSE(Shown(panel->watchBtn.get()));
        ASSERT_TRUE(Shown(panel->watchNote.get()));
        EXPECT_EQ(panel->watchNote.get()->text(), r.note);
        const FrameCapture f =
            Frame(std::string("watch-not-saved-") + (r.language == Language::English ? "en" : "zh") + ".png");
        EXPECT_GT(CountNear(f, ScreenRect(panel->watchNote.get()), Color(0.8f, 0.86f, 0.95f, 1)), 20)
            << "the note is drawn";
        Leave(false);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(WatchReplayScreenTest, WithoutAViewerNeitherShowsAndAFailedOpenSaysWhy) {
    WatchReplay::SetOpener(nullptr);
    Fight(true, Language::English);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Shown(Result(true)->watchBtn.get()));
    EXPECT_FALSE(Shown(Result(true)->watchNote.get()));
    Leave(true);

    // A viewer that cannot start: the player is told, and stays on the panel.
    WatchReplay::SetOpener([this](const std::string& file, std::string& error) {
        opened.push_back(file);
        error = "no display";
        return false;
    });
    Fight(true, Language::English);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Shown(Result(true)->watchBtn.get()));
    host->ClearCalls();
    ClickButton(Result(true)->watchBtn);
    ASSERT_EQ(opened.size(), 1u);
    bool told = false;
    for (const auto& c : host->calls())
        if (c.operation == "ADShowAlert") told = c.parameter.find("no display") != std::string::npos;
    EXPECT_TRUE(told) << "the host shows why the replay did not open";
    EXPECT_NE(Result(true), nullptr);
    Leave(true);
}

}  // namespace
}  // namespace toyfront
