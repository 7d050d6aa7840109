/*
 * Holds the shared behaviour of the two result panels: leaving the battle, optional looks back at
 * it, and the common window. BuildCommon creates the widgets and fills the panel's Refs,
 * WireCommonButtons attaches the handlers to them, and ShowWatchButton picks between the watch
 * button and its note when the panel shows. Restart and Home first ask ClassicBattle, which sends
 * a classic battle back through GameMenuController; other battles go through a loading scene.
 */
#include "game/panels/ResultPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/menus/GameMenuController.h"
#include "game/panels/BattleReportPanel.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/UIManager.h"
#include "game/panels/WatchReplay.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

bool ResultPanel::LoadLoadingScene(const std::string& name) {
    // Testing for the scene first turns a missing one into a log entry and a false result, with
    // the current scene left running.
    if (!engine::SceneManager::HasScene(name)) {
        engine::Log::Error("ResultPanel: this run has no scene \"", name, "\" to go on to");
        return false;
    }
    engine::SceneManager::LoadScene(name);
    return true;
}

bool ResultPanel::ClassicBattle() {
    // Both parts are needed: the controller must exist and its game scene must be the active one.
    // Restart and Home rely on the first part when they use instance without a test of their own.
    return GameMenuController::instance &&
           engine::SceneManager::GetActiveScene().name == GameMenuController::kGameScene;
}

void ResultPanel::Restart() {
    // Done before any branch, so the scale is back to 1 even when the restart is refused for lack
    // of stamina.
    engine::Time::setTimeScale(1);
    if (ClassicBattle()) {
        GameMenuController::instance->OnRestartButtonClick();
        return;
    }
    // Checked before the stamina is taken: a point spent on a scene that cannot load is lost.
    if (!engine::SceneManager::HasScene(kBattleLoadScene)) {
        // The scene is known to be missing here, so this call just writes the error to the log.
        LoadLoadingScene(kBattleLoadScene);
        return;
    }
    // SpendBrawnToPlay both checks and pays. On false the panel stays where it is, with no scene
    // load and no advert.
    if (!BrawnManager::Instance().SpendBrawnToPlay()) return;
    LoadLoadingScene(kBattleLoadScene);
    AdShow::AdInGame();
}

void ResultPanel::Home() {
    engine::Time::setTimeScale(1);
    if (ClassicBattle()) {
        GameMenuController::instance->OnMenuButtonClick();
        return;
    }
    // Going home costs no stamina, so a missing scene needs no check beforehand; LoadLoadingScene
    // logs it, and the home advert is requested either way.
    LoadLoadingScene(kHomeLoadScene);
    AdShow::AdHome();
}

void ResultPanel::HidePanel(std::function<void()> cellBack) {
    // The callback is moved into the base call, so cellBack must not be used after this line.
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

// Call this once per panel, after the Refs are filled: handlers are added, so a second call would
// make one click act twice, and empty Refs are skipped. The handlers capture nothing and thus keep
// no hold on the panel.
void ResultPanel::WireCommonButtons() {
    if (engine::Button* b = restartBtn.get())
        b->onClick += [] {
            Restart();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = homeBtn.get())
        b->onClick += [] {
            Home();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = x2Btn.get())
        b->onClick += [] {
            // With no battle menus there is nothing to double, and the click just makes its sound.
            if (GameMenuController* menus = GameMenuController::instance) menus->OnX2ButtonClick();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = reportBtn.get())
        b->onClick += [] {
            UIManager::Instance().ShowPanel<BattleReportPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = watchBtn.get())
        b->onClick += [] {
            // The sound comes first here, unlike in the other handlers, because a successful Open
            // returns early. On failure, error carries the reason into both the log and the
            // player's message.
            PanelSound::Play(PanelSound::kButton);
            std::string error;
            if (WatchReplay::Open(WatchReplay::BattleReplay(), error)) return;
            engine::Log::Warning("The replay viewer did not open: ", error);
            AdShow::AdAlert("无法打开回放：" + error, "The replay could not be opened: " + error);
        };
}

void ResultPanel::ShowWatchButton() {
    const bool viewer = WatchReplay::CanOpen();
    const bool saved = !WatchReplay::BattleReplay().empty();
    // The two conditions cannot both hold. With a viewer and a saved replay the button shows; with
    // a viewer and an empty replay, the note; without a viewer, neither.
    if (engine::Button* b = watchBtn.get()) b->gameObject()->SetActive(viewer && saved);
    if (engine::Text* note = watchNote.get()) note->gameObject()->SetActive(viewer && !saved);
}

// The caller passes its own ribbon colour and titles; everything else is the same for both
// results. Positions below the window are relative to it, so moving the window moves them all.
engine::Transform* ResultPanel::BuildCommon(engine::GameObject& root, ResultPanel& panel, Color ribbon,
                                            const std::string& chinese, const std::string& english) {
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, panel)->transform();
    constexpr float kHeight = 440;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(660, kHeight), Vector2(0, -10));
    PopupLook::AddRibbon(window, kHeight, ribbon, chinese, english);

    // The reward: a coin and the figure on a dark inset, the video button beside it.
    engine::Image* inset =
        PanelTemplates::AddBox(window, "Reward", Vector2(-110, 88), Vector2(300, 96), PopupLook::kInset, 22);
    inset->setRaycastTarget(false);
    PopupLook::AddIcon(inset->transform(), "Coin", engine::IconKind::Coin, Vector2(-100, 0), 64,
                       PopupLook::kGold);
    panel.rewardText = PopupLook::AddValue(inset->transform(), "RewardText", Vector2(36, 0), Vector2(190, 80),
                                           54, PopupLook::kGoldText);
    // A starting figure for the time before the battle menus begin to write the count.
    panel.rewardText.get()->setText("0");
    PanelTemplates::AddLabel(window, "RewardCaption", Vector2(-110, 156), Vector2(300, 34), "获得金币",
                             "COINS EARNED", 24, Color(0.8f, 0.86f, 0.95f, 1));

    engine::Button* x2 =
        PopupLook::AddPillButton(window, "X2Btn", Vector2(170, 88), Vector2(210, 88), PopupLook::kOrange,
                                 "双倍", "x2", 40, true, engine::IconKind::Play);
    x2->gameObject()->AddComponent<ButtonScaler>();
    PanelTemplates::AddLabel(window, "X2Caption", Vector2(170, 156), Vector2(240, 34), "看视频翻倍",
                             "Watch a video", 22, Color(0.8f, 0.86f, 0.95f, 1));
    panel.x2Btn = x2;

    panel.homeBtn = PopupLook::AddRoundButton(window, "HomeBtn", Vector2(-200, -72), engine::IconKind::Home,
                                              PopupLook::kBlue, "主页", "Home");
    panel.restartBtn = PopupLook::AddRoundButton(
        window, "RestartBtn", Vector2(0, -72), engine::IconKind::Restart, PopupLook::kGrey, "重玩", "Replay");
    // Report and Watch sit 230 apart and are 200 wide, leaving 30 between them.
    panel.reportBtn = PopupLook::AddPillButton(window, "ReportBtn", Vector2(-115, -191), Vector2(200, 42),
                                               PopupLook::kBlue, "战报", "Report", 24);
    // The battle just fought, in the replay viewer: the play sign of the house icons on the
    // report's blue, so the two ways to look back at the battle read as a pair.
    panel.watchBtn =
        PopupLook::AddPillButton(window, "WatchBtn", Vector2(115, -191), Vector2(200, 42), PopupLook::kBlue,
                                 "观看回放", "Watch", 24, true, engine::IconKind::Play);
    // The note takes the same spot as the watch button, so the two must not be visible together;
    // it starts hidden and ShowWatchButton makes the choice.
    panel.watchNote =
        PanelTemplates::AddLabel(window, "WatchNote", Vector2(115, -191), Vector2(220, 42), "回放未能保存",
                                 "Replay not saved", 20, Color(0.8f, 0.86f, 0.95f, 1));
    panel.watchNote.get()->gameObject()->SetActive(false);
    return window;
}

}  // namespace toyfront
