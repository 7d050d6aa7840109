#pragma once
// The victory panel, shown over the battle by the battle menus when a battle is won. In a
// campaign battle, winning the newest open level opens the next one; the panel leads to the next
// level, the same battle again or home. A sandbox victory has no next level.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/ResultPanel.h"

namespace toyfront {

class WinPanel final : public ResultPanel {
public:
    // Levels of the panel layer's campaign: after the last one the next level is the first.
    static constexpr int kLevelCount = 30;

    engine::Ref<engine::Button> nextBtn;

    void Init() override;
    // The entrance, the victory sound and, in a campaign battle, the next level opened when this
    // was the newest one; then the host's win advert and operate request 3.
    void ShowPanel() override;

    // Time scale 1, one stamina point, then "LoadScene" with the newest open level (the first
    // level once the last has been won).
    static void Next();
    // The level Next starts with levels open.
    static int NextLevelId(int levels);

    // The template "UI/WinPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
