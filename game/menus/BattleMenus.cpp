/*
 * Assembles the battle's menu layer in code: a root with its own canvas and scaler, the controller
 * on that root, and beneath it the in-battle menu and the camera joystick. Build hands each widget
 * to the GameMenuController field that will drive it, and the joystick also to the scene. The
 * helpers above it create a named child, place it and dress it, so Build itself is mostly
 * positions and colours.
 */
#include "game/menus/BattleMenus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/GameMenuController.h"
#include "game/panels/GameScene.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/RateUsPrompt.h"
#include "game/panels/UIManager.h"
#include "game/panels/WinPanel.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Both anchors sit on the same point, so size is the widget's real size and position its offset
// from that point of the parent. Widgets that stretch with their parent cannot use this; Build
// sets the in-battle menu's anchors itself.
engine::RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = engine::RectTransform::Require(go);
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

GameObject* Child(engine::Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

// Every caption gets the same 360 by 50 box, centred white text and no raycast target, so it does
// not take touches meant for what lies under it. The caller changes what differs, as Build does
// with the winner line's colour.
engine::Text* Caption(engine::Transform* parent, const char* name, Vector2 anchor, Vector2 position,
                      int fontSize) {
    GameObject* go = Child(parent, name);
    Place(go, anchor, position, Vector2(360, 50));
    auto* text = go->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(Color::white());
    text->setRaycastTarget(false);
    return text;
}

// The camera joystick at the left edge, above the unit-card strip: a ring with a knob.
GameObject* BuildJoystick(engine::Transform* parent) {
    GameObject* base = Child(parent, "CameraControlJoystick");
    Place(base, {0, 0}, Vector2(150, 360), Vector2(190, 190));
    auto* ring = base->AddComponent<engine::Image>();
    // The ring keeps its raycast target while the edge and knob drawn over it give theirs up, so
    // touches reach the object that carries the Joystick component.
    ring->setSprite(engine::SpriteFactory::Circle(190));
    ring->setColor(Color(0.13f, 0.2f, 0.31f, 0.55f));
    GameObject* edge = Child(base->transform(), "Edge");
    Place(edge, {0.5f, 0.5f}, Vector2(0, 0), Vector2(190, 190));
    auto* edgeImage = edge->AddComponent<engine::Image>();
    edgeImage->setSprite(engine::SpriteFactory::Circle(190, 4));
    edgeImage->setColor(Color(1, 1, 1, 0.7f));
    edgeImage->setRaycastTarget(false);
    GameObject* knob = Child(base->transform(), "Knob");
    // The knob is anchored at the middle of the ring, so offset (0, 0) is its rest position; the
    // Joystick gets this rect as its handle.
    auto* knobRect = Place(knob, {0.5f, 0.5f}, Vector2(0, 0), Vector2(84, 84));
    auto* knobImage = knob->AddComponent<engine::Image>();
    knobImage->setSprite(engine::SpriteFactory::Circle(84));
    knobImage->setColor(Color(1, 1, 1, 0.9f));
    knobImage->setRaycastTarget(false);
    auto* stick = base->AddComponent<engine::Joystick>();
    stick->handle = knobRect;
    // Starts hidden. ChooseArmyHud::ShowSelectSoldier turns it on through the scene's joy
    // reference.
    base->SetActive(false);
    return base;
}

}  // namespace

// Looks up the win panel's template under the key UIManager uses for that panel; that one template
// stands for the whole panel layer.
bool BattleMenus::Available() {
    return engine::Resources::Has<engine::Template>("UI/" + UIManager::PanelKey<WinPanel>());
}

GameMenuController* BattleMenus::Build(GameScene* scene) {
    RateUsPrompt::Install();

    GameObject* root = GameObject::Create("BattleMenus");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference size is the panel templates' own, so lengths in this layer are measured in the
    // same units as the panels drawn over it.
    scaler->setReferenceResolution(
        Vector2(PanelTemplates::kReferenceWidth, PanelTemplates::kReferenceHeight));
    scaler->setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    auto* menus = root->AddComponent<GameMenuController>();

    // The in-battle menu: captions at the top corners under the HUD's pause button and points,
    // the winner line in the upper middle, the team markers either side of the health bar.
    GameObject* gameMenu = Child(root->transform(), "GameMenu");
    // Anchors at opposite corners with no size delta make the menu fill the root, so the corner
    // and top anchors of its children refer to the whole canvas.
    auto* gameMenuRect = engine::RectTransform::Require(gameMenu);
    gameMenuRect->setAnchorMin({0, 0});
    gameMenuRect->setAnchorMax({1, 1});
    gameMenuRect->setSizeDelta({0, 0});
    // Offsets run inward from the anchored corner: the left caption sits 200 right and 120 down
    // from the top left, the right one mirrors it with -200.
    menus->leftSideText = Caption(gameMenu->transform(), "LeftSideText", {0, 1}, Vector2(200, -120), 30);
    menus->rightSideText = Caption(gameMenu->transform(), "RightSideText", {1, 1}, Vector2(-200, -120), 30);
    engine::Text* winner = Caption(gameMenu->transform(), "WinSideText", {0.5f, 1}, Vector2(0, -170), 48);
    winner->setColor(PopupLook::kGoldText);
    // Hidden until there is a winner to name; the controller keeps the reference to show it.
    winner->gameObject()->SetActive(false);
    menus->winSideText = winner;

    const Color sideColours[] = {Color(0.25f, 0.6f, 0.95f, 1), Color(0.9f, 0.32f, 0.28f, 1),
                                 Color(0.45f, 0.75f, 0.3f, 1), Color(0.95f, 0.75f, 0.2f, 1)};
    // Each row carries the address of the controller's field, so one loop can build both markers
    // and store each in its own slot. The x offsets mirror each other about the top centre, 272 to
    // either side.
    const struct {
        const char* name;
        float x;
        engine::Ref<engine::Image>* slot;
        Color colour;
    } markers[] = {{"Team1", -272, &menus->team1, sideColours[0]},
                   {"Team2", 272, &menus->team2, sideColours[1]}};
    for (const auto& m : markers) {
        GameObject* go = Child(gameMenu->transform(), m.name);
        Place(go, {0.5f, 1}, Vector2(m.x, -40), Vector2(40, 40));
        auto* image = go->AddComponent<engine::Image>();
        image->setSprite(engine::SpriteFactory::Icon(engine::IconKind::Star, 40));
        image->setColor(m.colour);
        image->setRaycastTarget(false);
        *m.slot = image;
    }
    // One marker picture per side.
    if (PlayerData* pd = PlayerData::instance)
        for (std::size_t i = 0; i < pd->countrys.size(); ++i)
            menus->sprites.push_back(engine::SpriteFactory::Icon(engine::IconKind::Star, 40));
    // Only the in-battle menu goes on the controller's list. The joystick hangs from the root
    // beside it, so switching that menu off does not hide the joystick.
    menus->menus.push_back(gameMenu);

    GameObject* joystick = BuildJoystick(root->transform());
    menus->cameraControlJoystickGO = joystick;
    // Without a scene the joystick is reachable only through the controller.
    if (scene) scene->joy = joystick;
    return menus;
}

}  // namespace toyfront
