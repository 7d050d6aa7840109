// The battle report drawn off-screen over a won battle, in English and in Chinese: reached from
// the victory panel's report button, a bar a unit type on one damage scale, blue for our army and
// red for the enemy, the figures beside each bar, and back to the victory panel.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes every frame there (report-en.png is the README's picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Image.h"
#include "game/panels/BattleReportPanel.h"
#include "game/panels/PopupLook.h"
#include "game/panels/WinPanel.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/battlemenus/BattleMenusScreenFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

class BattleReportScreenTest : public test::BattleMenusScreenFixture {
protected:
    void TearDown() override {
        BattleMenusScreenFixture::TearDown();
        LanguageManager::mLanguage = Language::English;
    }

    // A won campaign battle with three of our units placed, the victory panel up.
    void WinBattle(Language language) {
        LanguageManager::mLanguage = language;
        Load(GameType::Deafult);
        BattleLinks::hud->ShowSelectSoldier();
        hud->selectedElementId = 0;
        for (int i = 0; i < 3; ++i) ASSERT_NE(Place(), nullptr);
        gc->StartBattle();
        Finish(true);
        // Past the reward count and the first victory's achievement notice (2 s on the battle's
        // half-speed clock).
        Skip(4.6f);
        ASSERT_NE(Panel<WinPanel>(), nullptr);
    }
    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    void Skip(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) runtime->Step(0.05f);
    }
    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    template <class Test>
    static int Count(const FrameCapture& f, const Rect& r, Test test) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
                n += test(f.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    static std::vector<engine::Image*> Bars(engine::Transform* column) {
        std::vector<engine::Image*> out;
        for (engine::Transform* child : column->children())
            if (child->gameObject()->name() == "Bar" && !child->gameObject()->destroyRequested())
                out.push_back(child->gameObject()->GetComponent<engine::Image>());
        return out;
    }
};

// Four unit types with known damage: the largest bar is full length, the rest in proportion, and
// one that did no harm still shows a sliver of its colour.
UnitTypeStats Type(int team, int unitType, const char* name, int units, int survivors, int kills,
                   double damage) {
    UnitTypeStats t;
    t.team = team;
    t.side = team;
    t.unitType = unitType;
    t.name = name;
    t.units = units;
    t.survivors = survivors;
    t.kills = kills;
    t.damageDealt = damage;
    return t;
}

std::vector<UnitTypeStats> KnownTypes() {
    return {Type(0, 0, "Rookie", 3, 2, 4, 600), Type(0, 6, "Light Tank", 1, 1, 1, 300),
            Type(1, 0, "Trooper", 4, 0, 0, 150), Type(1, 8, "Biplane", 1, 1, 0, 0)};
}

TEST_F(BattleReportScreenTest, TheReportChartsEachTypesDamageInBothLanguages) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    std::string captions[2], titles[2];
    const Language languages[] = {Language::English, Language::Chinese};
    for (int l = 0; l < 2; ++l) {
        SCOPED_TRACE(l == 0 ? "English" : "Chinese");
        WinBattle(languages[l]);
        if (HasFatalFailure()) return;
        WinPanel* win = Panel<WinPanel>();
        ASSERT_NE(win->reportBtn.get(), nullptr);
        EXPECT_TRUE(win->reportBtn.get()->gameObject()->activeInHierarchy());
        Frame(l == 0 ? "victory-report-en.png" : "victory-report-zh.png");
        ClickButton(win->reportBtn);
        Skip(0.4f);
        BattleReportPanel* report = Panel<BattleReportPanel>();
        ASSERT_NE(report, nullptr) << "the report button opens the report";

        // The battle's own statistics: one bar a unit type that fought, on its team's side.
        const auto types = BattleStats::ByType(bc->battleStats.Units(engine::Time::timeAsDouble()));
        int perTeam[2] = {0, 0};
        for (const UnitTypeStats& t : types) ++perTeam[t.team];
        ASSERT_GT(perTeam[0], 0);
        ASSERT_GT(perTeam[1], 0);
        runtime->RunFrames(1);
        EXPECT_EQ(static_cast<int>(Bars(report->columns[0].get()).size()), perTeam[0]);
        EXPECT_EQ(static_cast<int>(Bars(report->columns[1].get()).size()), perTeam[1]);

        // Known figures, drawn.
        report->ShowStats(KnownTypes(), false);
        const FrameCapture f = Frame(l == 0 ? "report-en.png" : "report-zh.png");
        const auto ours = Bars(report->columns[0].get());
        const auto theirs = Bars(report->columns[1].get());
        ASSERT_EQ(ours.size(), 2u);
        ASSERT_EQ(theirs.size(), 2u);
        const float scale = kHeight / 720.f;
        const struct {
            engine::Image* bar;
            float length;  // reference units
            Color colour;
        } rows[] = {{ours[0], 200, PopupLook::kBlue},
                    {ours[1], 100, PopupLook::kBlue},
                    {theirs[0], 50, PopupLook::kRed},
                    {theirs[1], 4, PopupLook::kRed}};
        for (const auto& r : rows) {
            const Rect on = ScreenRect(r.bar);
            EXPECT_NEAR(on.width, r.length * scale, 1.0f);
            auto same = [&](const Color& c) {
                return std::abs(c.r - r.colour.r) < 0.08f && std::abs(c.g - r.colour.g) < 0.08f &&
                       std::abs(c.b - r.colour.b) < 0.08f;
            };
            EXPECT_GT(Count(f, on, same), static_cast<int>(on.width * on.height * 0.6f))
                << "the bar is drawn in its team's colour";
        }
        captions[l] = report->captions[0].get()->text();
        titles[l] = report->captions[1].get()->text();
        EXPECT_NE(captions[l].find(l == 0 ? "Our army" : "我方"), std::string::npos) << captions[l];
        EXPECT_NE(captions[l].find("900"), std::string::npos) << "the team's damage: " << captions[l];
        EXPECT_NE(titles[l].find("150"), std::string::npos) << titles[l];
        for (std::uint32_t cp : engine::Utf8::Decode(captions[l]))
            if (cp > 0x2E80) {
                EXPECT_TRUE(engine::Font::Default()->GetGlyph(cp, 20).found) << "U+" << std::hex << cp;
            }

        // Back: the report goes, the victory panel stays.
        ClickButton(report->backBtn);
        Skip(1.5f);  // the exit runs on the battle's half-speed clock
        EXPECT_EQ(Panel<BattleReportPanel>(), nullptr);
        EXPECT_NE(Panel<WinPanel>(), nullptr);
        UIManager::Instance().HidePanel<WinPanel>();
        engine::Time::setTimeScale(1);
        Skip(0.6f);
        engine::SceneManager::LoadScene(kOtherScene);
        UIManager::Instance().HidePanel<GamePanel>();
        RunSeconds(0.6f);
    }
    EXPECT_NE(captions[0], captions[1]);
}

TEST(BattleReportPanelTest, BarsShareOneScaleAndFiguresReadInTheLanguage) {
    const struct {
        double damage, largest;
        float length;
    } rows[] = {{600, 600, 200}, {150, 600, 50}, {0, 600, 4}, {0, 0, 4}, {1, 100000, 4}};
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ(BattleReportPanel::BarLength(r.damage, r.largest), r.length)
            << r.damage << "/" << r.largest;
    const UnitTypeStats t = Type(0, 1, "Rifleman", 3, 1, 1, 245.6);
    LanguageManager::mLanguage = Language::English;
    EXPECT_EQ(BattleReportPanel::RowText(t), "246  ·  1 kill  ·  1/3 left");
    LanguageManager::mLanguage = Language::Chinese;
    EXPECT_EQ(BattleReportPanel::RowText(t), "246  ·  击毁 1  ·  存活 1/3");
    LanguageManager::mLanguage = Language::English;
}

}  // namespace
}  // namespace toyfront
