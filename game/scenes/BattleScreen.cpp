/*
 * Shows the battle's result on a banner, can start a battle without input, and answers the Escape
 * key. The result calls all end in Show, which replaces the banner's one line; the win or lose
 * headline is kept so that a later reward or side text can be combined with it. The automatic
 * start queues its commands through BattleRecorder, so they are recorded like a player's input.
 */
#include "game/scenes/BattleScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/panels/GamePanel.h"
#include "game/panels/PausePanel.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleRecorder.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Takes the menu link only when it is free, so menus linked earlier keep it; _linked remembers the
// claim for OnDestroy.
void BattleScreen::Awake() {
    if (!BattleLinks::menus) {
        BattleLinks::menus = this;
        _linked = true;
    }
    GameObject* root = GameObject::Create("BattleScreenCanvas");
    root->transform()->SetParent(transform(), false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(50);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(Vector2(1280, 720));
    scaler->setMatchWidthOrHeight(0.5f);

    // A banner across the upper third, hidden until the battle is decided.
    GameObject* banner = GameObject::Create("ResultBanner");
    banner->transform()->SetParent(root->transform(), false);
    engine::RectTransform* rt = engine::RectTransform::Require(banner);
    // Both anchors meet in one point, so the size delta is the banner's full size: 760 by 120
    // units, centred at 72% of the height.
    rt->setAnchorMin(Vector2(0.5f, 0.72f));
    rt->setAnchorMax(Vector2(0.5f, 0.72f));
    rt->setPivot(Vector2(0.5f, 0.5f));
    rt->setSizeDelta(Vector2(760, 120));
    auto* image = banner->AddComponent<engine::Image>();
    image->setSprite(engine::SpriteFactory::RoundedRect(22));
    image->setType(engine::Image::Type::Sliced);
    image->setColor(Color(0.07f, 0.09f, 0.15f, 0.78f));
    GameObject* label = GameObject::Create("ResultText");
    // Show finds the banner as the text's parent, so the label must stay its direct child.
    label->transform()->SetParent(banner->transform(), false);
    engine::RectTransform* lt = engine::RectTransform::Require(label);
    lt->setAnchorMin(Vector2(0, 0));
    lt->setAnchorMax(Vector2(1, 1));
    lt->setOffsetMin(Vector2(16, 8));
    lt->setOffsetMax(Vector2(-16, -8));
    _text = label->AddComponent<engine::Text>();
    _text->setFontSize(44);
    _text->setColor(Color(1.f, 0.86f, 0.3f, 1.f));
    _text->setAlignment(engine::TextAnchor::MiddleCenter);
    banner->SetActive(false);
}

// Clears the link only if this screen set it and it still points here; otherwise it would cut off
// another owner or leave a dangling pointer.
void BattleScreen::OnDestroy() {
    if (_linked && BattleLinks::menus == this) BattleLinks::menus = nullptr;
    _linked = false;
}

void BattleScreen::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
    _elapsed += engine::Time::deltaTime();
    GameController* gc = GameController::instance;
    PlayerData* pd = PlayerData::instance;
    // The recorder only queues the start, so isStartBattle can still be false on the next frame;
    // _started keeps the commands from being queued twice.
    if (!autoStart || _started || !gc || gc->isStartBattle || !pd) return;
    if (pd->gameType == GameType::Sandbox) {
        // A sandbox battle has no opening move: both armies are filled as the computer fills its
        // own, then the placement steps are confirmed one after the other, which starts it.
        _started = true;
        BotController* spawner = gc->botController;
        if (spawner && spawner->teamsInfos.size() >= 2) {
            BattleRecorder::AutoPlace(0, pd->selectedCountry);
            BattleRecorder::AutoPlace(1, pd->enemyCountry);
        }
        // Confirmed after both fills are queued, one command per sandbox point: a count of 2
        // queues two steps.
        for (int step = 0; step < gc->countSandboxPoints; ++step) BattleRecorder::SandboxStep();
    } else if (_elapsed >= autoStartAfter) {
        _started = true;
        BattleRecorder::Start();
    }
}

void BattleScreen::OnBackKey() {
    // Escape is the phone's back key: in a battle with its HUD it pauses, and pressed again on the
    // pause panel it resumes, as the panel's own buttons do. Only a bare battle without the HUD
    // (the developer scenes) quits on it.
    UIManager& ui = UIManager::Instance();
    // Uses find, since operator[] would insert an empty entry for a panel that was never opened.
    const auto live = [&ui](const std::string& key) -> BasePanel* {
        auto it = ui.panelDic.find(key);
        return it == ui.panelDic.end() ? nullptr : it->second.get();
    };
    // Checked before the HUD, which may still exist under the pause panel. A panel that is hidden
    // or already hiding still uses up the key, so the press neither pauses again nor quits.
    if (BasePanel* pause = live(UIManager::PanelKey<PausePanel>())) {
        if (pause->gameObject()->activeInHierarchy() && !pause->hiding()) PausePanel::Resume();
        return;
    }
    if (auto* hud = static_cast<GamePanel*>(live(UIManager::PanelKey<GamePanel>()))) {
        engine::Button* button = hud->pauseBtn.get();
        if (button && button->gameObject()->activeInHierarchy()) button->Press();
        return;
    }
    engine::Log::Info("Battle: Escape, quitting");
    engine::Application::Quit();
}

void BattleScreen::Show(const std::string& line) {
    _result = line;
    engine::Log::Info("Battle result: ", line);
    if (_text) {
        _text->setText(line);
        if (GameObject* banner =
                _text->transform()->parent() ? _text->transform()->parent()->gameObject() : nullptr)
            banner->SetActive(true);
    }
}

void BattleScreen::ShowWinMenu() {
    _headline = "Victory!";
    Show(_headline);
}

void BattleScreen::ShowLoseMenu() {
    _headline = "Defeat";
    Show(_headline);
}

// With the headline "Victory!" a reward of 120 reads "Victory!  +120 coins"; without a headline
// the line begins "Battle over".
void BattleScreen::SetRewardText(int reward) {
    Show((_headline.empty() ? std::string("Battle over") : _headline) + "  +" + std::to_string(reward) +
         " coins");
}

// The side text goes before the headline and replaces the whole line; a false show or an empty
// text leaves the banner as it is.
void BattleScreen::SetWinSideText(const std::string& text, bool show) {
    if (show && !text.empty()) Show(text + (_headline.empty() ? "" : "  " + _headline));
}

}  // namespace toyfront
