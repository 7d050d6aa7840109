#pragma once
// What a battle in a window shows and takes until the battle menus exist: the result as a line
// of text over the field (and in the log), Escape as the back key (it pauses a battle that has
// its HUD, resumes from the pause panel, and quits only a bare battle), and — for off-screen runs and the
// screen tests — an automatic start once the camera's opening move has ended. It serves as the
// battle's menus (BattleLinks::menus) only while that slot is free, so the real menus, or a test's
// recorder, take precedence.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/battle/BattleLinks.h"

namespace engine {
class Text;
}

namespace toyfront {

class BattleScreen final : public engine::Behaviour, public BattleLinks::Menus {
public:
    // The director's opening move: a 2 s wait and a 6 s glide.
    static constexpr float kOpeningMoveSeconds = 8.f;

    // Start the battle by itself (game time after the scene started), if nobody did. A sandbox
    // battle has no opening move: both armies are filled at once and the battle starts.
    bool autoStart = false;
    float autoStartAfter = kOpeningMoveSeconds + 0.5f;

    // The text shown: empty until the battle is decided.
    const std::string& resultText() const { return _result; }
    bool linksMenus() const { return _linked; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowWinMenu() override;
    void ShowLoseMenu() override;
    void SetRewardText(int reward) override;
    void SetWinSideText(const std::string& text, bool show) override;

private:
    void OnBackKey();

    void Show(const std::string& line);
    bool _linked = false;
    bool _started = false;
    float _elapsed = 0.f;
    std::string _result;
    std::string _headline;
    engine::Text* _text = nullptr;
};

}  // namespace toyfront
