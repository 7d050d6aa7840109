/*
 * Keeps a line of text at the bottom of the screen in step with whether the current settings store
 * can save. Create builds the canvas and its label; each Update then lets the store try to take
 * over the profile, reloads the player's data if it did, and shows, rewords or hides the label. No
 * separate flag is kept: shown and line read their answers from the label itself.
 */
#include "app/SaveWarning.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Vector2;

SaveWarning* SaveWarning::Create() {
    engine::GameObject* root = engine::GameObject::Create("SaveWarning");
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(31999);  // over every panel, under the frame-rate counter
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(Vector2(1280, 720));
    scaler->setMatchWidthOrHeight(0.5f);
    engine::GameObject* label = engine::GameObject::Create("SaveWarningLine");
    label->transform()->SetParent(root->transform(), false);
    engine::RectTransform* rt = engine::RectTransform::Require(label);
    // Anchors and pivot all sit at the bottom centre, so the label's lower edge stays 6 units
    // above the canvas edge.
    rt->setAnchorMin(Vector2(0.5f, 0));
    rt->setAnchorMax(Vector2(0.5f, 0));
    rt->setPivot(Vector2(0.5f, 0));
    rt->setAnchoredPosition(Vector2(0, 6));
    rt->setSizeDelta(Vector2(1200, 26));
    auto* text = label->AddComponent<engine::Text>();
    text->setFontSize(18);
    text->setAlignment(engine::TextAnchor::LowerCenter);
    text->setColor(engine::Color(1.f, 0.45f, 0.3f, 1.f));
    text->setRaycastTarget(false);
    label->SetActive(false);
    // The component sits on the root and not on the label, so hiding the label does not deactivate
    // the object that carries Update.
    auto* warning = root->AddComponent<SaveWarning>();
    warning->_text = text;
    // Brings the line up to date at once, so a store that is already read-only shows without
    // waiting for the next update.
    warning->Update();
    return warning;
}

void SaveWarning::Update() {
    engine::SettingsStore& store = engine::Settings::Current();
    // Comes before the state is read below, so the line reflects a takeover in the same update.
    if (store.TakeOverWhenFree()) {
        // The file holds the other game's progress: everything kept of the profile is read again.
        if (PlayerData* profile = PlayerData::instance) profile->LoadData();
        // A store can be taken over and still be read-only; the good news is held back then.
        if (!store.isReadOnly()) AdShow::AdAlert("进度已恢复保存", "Progress is being saved again");
    }
    engine::Text* text = _text.get();
    if (!text) return;
    // Either state is enough: savesFailing covers a store that is not read-only but whose saves do
    // not succeed.
    const bool show = store.isReadOnly() || store.savesFailing();
    if (show) {
        // The other game is named for the player; a disk's reason is the store's own.
        const std::string& why = store.readOnlyReason();
        const std::string line =
            store.waitingForOwner()
                ? AdShow::AdFanYi("进度不会被保存：另一个玩具前线正在使用这份存档",
                                  "Progress is not being saved: another Toyfront is using this profile")
            : why.empty() ? AdShow::AdFanYi("进度未能保存", "Progress is not being saved")
                          : AdShow::AdFanYi("进度不会被保存：", "Progress is not being saved: ") + why;
        // The text is touched only when the wording changes, not on every update.
        if (text->text() != line) text->setText(line);
    }
    if (text->gameObject()->activeSelf() != show) text->gameObject()->SetActive(show);
}

bool SaveWarning::shown() const {
    const engine::Text* text = _text.get();
    return text && text->gameObject()->activeSelf();
}

// A hidden label keeps its last wording, so a caller that needs to know whether the player sees it
// must ask shown as well.
const std::string& SaveWarning::line() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const engine::Text* text = _text.get();
    return text ? text->text() : none;
}

}  // namespace toyfront
