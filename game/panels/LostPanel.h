#pragma once
// The defeat panel, shown over the battle by the battle menus when a battle is lost: the
// consolation reward, the same battle again or home.
#include "game/panels/ResultPanel.h"

namespace toyfront {

class LostPanel final : public ResultPanel {
public:
    void Init() override;
    // The entrance, the defeat sound, the host's lost advert and operate request 4.
    void ShowPanel() override;

    // The template "UI/LostPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
