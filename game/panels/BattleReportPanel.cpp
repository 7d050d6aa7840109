/*
 * Builds the battle report pop-up and fills it with a row for each unit type of the two teams.
 * BuildTemplate lays out the window and stores references to the row holders, the captions, the
 * empty line and the back button in the panel. ShowPanel then reads the running battle's figures,
 * hands them to ShowStats, which makes the rows anew, and starts the base entrance. Since the
 * first ShowPanel runs before Init, the chart must not rely on anything set up in Init.
 */
#include "game/panels/BattleReportPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/panels/GamePanel.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kWindowWidth = 1200, kWindowHeight = 620;
constexpr float kColumnWidth = 580, kRowHeight = 38;
constexpr float kRowsTop = 150;  // y of the first row in the window
// Indexed by team number, 0 then 1, for both the bars and the swatch beside each caption.
const Color kTeamColours[2] = {PopupLook::kBlue, PopupLook::kRed};

bool Chinese() {
    return LanguageManager::mLanguage == Language::Chinese;
}

std::string Say(const char* chinese, const char* english) {
    return Chinese() ? chinese : english;
}

// Rounds to the nearest whole number, halves away from zero, so 1145.5 prints as 1146.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

float BattleReportPanel::BarLength(double damage, double largest) {
    constexpr float kSliver = 4.f;
    // The comparisons are negated so that a NaN ends here too, and a battle without damage does
    // not divide by zero.
    if (!(largest > 0.0) || !(damage > 0.0)) return kSliver;
    // With a largest of 1000, damage 500 gives 0.5 * 200 = 100 units, while damage 10 would give 2
    // and is raised to the 4 unit sliver.
    return std::max(kSliver, static_cast<float>(damage / largest) * kBarWidth);
}

std::string BattleReportPanel::RowText(const UnitTypeStats& t) {
    const std::string left = std::to_string(t.survivors) + "/" + std::to_string(t.units);
    if (Chinese()) return Whole(t.damageDealt) + "  ·  击毁 " + std::to_string(t.kills) + "  ·  存活 " + left;
    return Whole(t.damageDealt) + "  ·  " + std::to_string(t.kills) + (t.kills == 1 ? " kill" : " kills") +
           "  ·  " + left + " left";
}

void BattleReportPanel::Init() {
    // The handler captures nothing and finds the panel through the registry, so it holds no
    // pointer that could outlive the panel.
    if (engine::Button* b = backBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<BattleReportPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
}

void BattleReportPanel::ShowPanel() {
    std::vector<UnitTypeStats> types;
    GameController* gc = GameController::instance;
    // Without a running battle the list stays empty and the report shows its empty line.
    if (gc && gc->botController)
        types = BattleStats::ByType(gc->botController->battleStats.Units(engine::Time::timeAsDouble()));
    PlayerData* pd = PlayerData::instance;
    // Filled before the entrance starts, so the new rows exist when the panel begins to fade in.
    // Without a player profile the captions fall back to "Our army" and "Enemy".
    ShowStats(types, pd && pd->gameType == GameType::Sandbox);
    BasePanel::ShowPanel();
}

void BattleReportPanel::ShowStats(const std::vector<UnitTypeStats>& types, bool sandbox) {
    double largest = 0.0;
    // The maximum is taken over both teams, so one scale serves both columns and a bar can be
    // compared with those on the other side.
    for (const UnitTypeStats& t : types) largest = std::max(largest, t.damageDealt);
    for (int team = 0; team < 2; ++team) {
        engine::Transform* column = columns[team].get();
        // A missing column skips that team's caption as well.
        if (!column) continue;
        // The rows of an earlier showing go: the panel is built once and may be shown again.
        for (engine::Transform* child : column->children()) engine::Object::Destroy(child->gameObject());

        int units = 0, survivors = 0, kills = 0, row = 0;
        double damage = 0.0;
        for (const UnitTypeStats& t : types) {
            if (t.team != team) continue;
            units += t.units;
            survivors += t.survivors;
            kills += t.kills;
            damage += t.damageDealt;
            // The totals are added before this check, so a type beyond the tenth row still counts
            // in the caption although it gets no row.
            if (row >= kRowsPerTeam) continue;
            const float y = -kRowHeight * static_cast<float>(row++);
            const float left = -kColumnWidth * 0.5f;
            engine::Text* name = PopupLook::AddValue(column, "Name", Vector2(left + 75, y),
                                                     Vector2(140, kRowHeight), 20, Color::white());
            name->setAlignment(engine::TextAnchor::MiddleRight);
            name->setText(GamePanel::LanguageEnToCh(t.name));
            const float length = BarLength(t.damageDealt, largest);
            // The box is placed by its centre, so half the length is added to keep the left edges
            // aligned at left + 155. A 100 unit bar has its centre at -290 + 155 + 50 = -85.
            engine::Image* bar =
                PanelTemplates::AddBox(column, "Bar", Vector2(left + 155 + length * 0.5f, y),
                                       Vector2(length, kRowHeight - 12), kTeamColours[team], 4);
            bar->setRaycastTarget(false);
            // The longest bar ends at left + 355 and this box runs from left + 368 to left + 568,
            // so the figures line up whatever the bar's length.
            engine::Text* figures =
                PopupLook::AddValue(column, "Figures", Vector2(left + 155 + kBarWidth + 113, y),
                                    Vector2(200, kRowHeight), 16, Color(0.85f, 0.9f, 0.97f, 1));
            figures->setAlignment(engine::TextAnchor::MiddleLeft);
            figures->setText(RowText(t));
        }
        if (engine::Text* caption = captions[team].get()) {
            const std::string who = sandbox ? (team == 0 ? Say("一方", "Side 1") : Say("二方", "Side 2"))
                                            : (team == 0 ? Say("我方", "Our army") : Say("敌方", "Enemy"));
            caption->setText(who + (Chinese() ? "  伤害 " : "  damage ") + Whole(damage) +
                             (Chinese() ? "  击毁 " : "  kills ") + std::to_string(kills) +
                             (Chinese() ? "  存活 " : "  left ") + std::to_string(survivors) + "/" +
                             std::to_string(units));
        }
    }
    if (engine::Text* empty = emptyText.get()) {
        empty->setText(Say("这场战斗没有单位参战", "No unit fought in this battle"));
        // Set both ways, because the same instance may be shown again with a different list.
        empty->gameObject()->SetActive(types.empty());
    }
}

void BattleReportPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<BattleReportPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window =
        PopupLook::AddWindow(form, Vector2(kWindowWidth, kWindowHeight), Vector2(0, -20));
    PopupLook::AddRibbon(window, kWindowHeight, PopupLook::kBlue, "战报", "BATTLE REPORT");
    PanelTemplates::AddLabel(window, "ChartTitle", Vector2(0, 236), Vector2(700, 34), "各兵种造成的伤害",
                             "Damage dealt by unit type", 24, PopupLook::kGoldText);
    for (int team = 0; team < 2; ++team) {
        // The columns are centred at -300 and 300 and are 580 wide, which leaves 20 units between
        // them and 10 at each side of the window.
        const float x = (team == 0 ? -1.f : 1.f) * (kColumnWidth * 0.5f + 10);
        engine::Image* inset = PanelTemplates::AddBox(window, team == 0 ? "Team0" : "Team1", Vector2(x, -10),
                                                      Vector2(kColumnWidth, 440), PopupLook::kInset, 18);
        inset->setRaycastTarget(false);
        PanelTemplates::AddBox(inset->transform(), "Swatch", Vector2(-kColumnWidth * 0.5f + 24, 194),
                               Vector2(20, 20), kTeamColours[team], 4)
            ->setRaycastTarget(false);
        engine::Text* caption = PopupLook::AddValue(inset->transform(), "Caption", Vector2(16, 194),
                                                    Vector2(kColumnWidth - 70, 34), 20, Color::white());
        caption->setAlignment(engine::TextAnchor::MiddleLeft);
        panel->captions[team] = caption;
        // The holder sits 150 above the inset's centre, so the tenth row lies at 150 - 9 * 38 =
        // -192 and ends at -211, inside the inset's half height of 220. Redo this sum before
        // raising kRowsPerTeam or kRowHeight.
        panel->columns[team] = PanelTemplates::AddChild(inset->transform(), "Rows", Vector2(0, kRowsTop),
                                                        Vector2(kColumnWidth, 10))
                                   ->transform();
    }
    engine::Text* empty =
        PopupLook::AddValue(window, "Empty", Vector2(0, 0), Vector2(600, 60), 26, Color::white());
    empty->gameObject()->SetActive(false);
    panel->emptyText = empty;
    panel->backBtn =
        PopupLook::AddPillButton(window, "BackBtn", Vector2(0, -266), Vector2(220, 64), PopupLook::kGreen,
                                 "返回", "Back", 30, true, engine::IconKind::ArrowLeft);
}

}  // namespace toyfront
