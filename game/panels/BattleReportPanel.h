#pragma once
// The battle report, opened from the result panels: what each unit type of both teams did in the
// battle just fought, read from the battle's statistics ledger. Its chart draws one bar a unit
// type for the damage the type dealt, our team's (or the first side's) in blue on the left, the
// enemy's in red on the right, all on one scale; beside each bar the damage, the kills and how
// many of the type were left standing. "Back" closes it over the result panel it came from.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/battle/BattleStats.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class BattleReportPanel final : public BasePanel {
public:
    // Unit types a team's column shows; a side has no more.
    static constexpr int kRowsPerTeam = 10;
    // Canvas units of the longest bar.
    static constexpr float kBarWidth = 200.f;

    engine::Ref<engine::Button> backBtn;
    // The two columns the rows are built into, team 0 then team 1.
    engine::Ref<engine::Transform> columns[2];
    // The column captions: the team's name and its totals.
    engine::Ref<engine::Text> captions[2];
    // The line shown instead of the chart when no unit fought.
    engine::Ref<engine::Text> emptyText;

    void Init() override;
    // Builds the chart from the running battle's statistics, then the entrance.
    void ShowPanel() override;

    // Fills the columns with these unit types (the battle's own, or a test's).
    void ShowStats(const std::vector<UnitTypeStats>& types, bool sandbox);
    // The length of the bar for `damage` when the largest is `largest`: a sliver for a type that
    // fired without harm, so every row still shows its colour.
    static float BarLength(double damage, double largest);
    // A row's figures in the current language, e.g. "1146  ·  4 kills  ·  3/3 left".
    static std::string RowText(const UnitTypeStats& t);

    // The template "UI/BattleReportPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
