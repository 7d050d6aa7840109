/*
 * Builds the army choice interface in code and hands its parts to a ChooseArmyMenu, which is
 * returned inactive. The strip holds one card per unit type in a masked list that scrolls
 * sideways, and the row above it carries the side's name, the points left, a hint and the start
 * button. Pictures come from InterfaceArt over shapes and colours set here, which remain when a
 * picture cannot be applied. The menu's colours must be set before the cards are built, because
 * each card's frame copies one of them. Button handlers hold Ref handles and test them on each
 * click.
 */
#include "game/scenes/ChooseArmyLayout.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/menus/ChooseArmyHud.h"
#include "game/menus/ChooseArmyMenu.h"
#include "game/menus/ChooseArmyUIElement.h"
#include "game/menus/GameMenuController.h"
#include "game/menus/ParamUIElement.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/InterfaceArt.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

const Color kPanelBlue(0.13f, 0.2f, 0.31f, 0.92f);
const Color kCardFace(0.93f, 0.9f, 0.8f, 1);
const Color kInk(0.16f, 0.16f, 0.18f, 1);
const Color kSoftInk(0.36f, 0.36f, 0.4f, 1);
const Color kGold(1, 0.9f, 0.4f, 1);
const Color kStartGreen(0.27f, 0.72f, 0.36f, 1);
// Frame colours: olive like the cards' own rim, gold for the pick, grey for what the points left
// cannot pay for.
const Color kFrameOlive(0.14f, 0.16f, 0.1f, 0.95f);
const Color kFramePicked(1, 0.78f, 0.15f, 1);
const Color kFrameSpent(0.5f, 0.5f, 0.5f, 0.9f);

// The pitch is the card width plus 8, which is also the width of a card's frame, so neighbouring
// frames touch without overlapping.
constexpr float kCardWidth = 156, kCardHeight = 228, kCardPitch = 164;
// The height leaves 4 above and below a card's frame (228 + 8 = 236). The strip sits 8 above the
// screen edge, so its top is at 252, and the 64 high start button centred on kRowY begins at 254.
// A taller strip needs a higher row.
constexpr float kStripWidth = 1240, kStripHeight = 244;
// The row above the strip, from the bottom edge.
constexpr float kRowY = 286;

// Keeps a control laid out from the bottom edge's middle (y up from the edge) on that edge.
void PinBottom(GameObject* go, Vector2 position) {
    // Replaces the position given at creation, which is why the callers create their controls at
    // (0, 0).
    auto* rt = engine::RectTransform::Require(go);
    rt->setAnchorMin({0.5f, 0});
    rt->setAnchorMax({0.5f, 0});
    rt->setAnchoredPosition(position);
}

engine::Text* Value(Transform* parent, const std::string& name, Vector2 position, Vector2 size, int fontSize,
                    Color color, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    auto* text = PanelTemplates::AddChild(parent, name, position, size)->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(anchor);
    // Lettering does not take part in pointer hits, so a tap on it reaches the button it lies on.
    text->setRaycastTarget(false);
    return text;
}

engine::Image* Picture(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    auto* image = PanelTemplates::AddChild(parent, name, position, size)->AddComponent<engine::Image>();
    image->setRaycastTarget(false);
    return image;
}

engine::Image* Icon(Transform* parent, engine::IconKind kind, const char* art, Vector2 position,
                    Vector2 size) {
    // The drawn fallback is made at the icon's width in pixels, so pass a square size.
    engine::Image* icon = Picture(parent, "Icon", position, size);
    if (!InterfaceArt::Apply(icon, art))
        icon->setSprite(engine::SpriteFactory::Icon(kind, static_cast<int>(size.x)));
    return icon;
}

// Assembles one card: the button is the card's root, and its picture, texts and parameter rows are
// children whose pointers go into ChooseArmyUIElement. The id is the card's position in the menu's
// list as well as the unit type it stands for.
ChooseArmyUIElement* BuildCard(Transform* parent, int id, Vector2 position, ChooseArmyMenu& menu) {
    engine::Button* face = PanelTemplates::AddButton(parent, "ArmyCard" + std::to_string(id), position,
                                                     Vector2(kCardWidth, kCardHeight), kCardFace);
    engine::Image* faceImage = face->gameObject()->GetComponent<engine::Image>();
    InterfaceArt::Apply(faceImage, "card");
    Transform* t = face->transform();
    auto* card = face->gameObject()->AddComponent<ChooseArmyUIElement>();
    card->chooseArmyMenu = engine::Ref<ChooseArmyMenu>(&menu);
    card->id = id;
    card->selectButton = face;
    card->elementPanelImage = faceImage;

    // Reaches 4 beyond the card on each side, so the rim stays visible around the face.
    engine::Image* frame = Picture(t, "Frame", Vector2(0, 0), Vector2(kCardWidth + 8, kCardHeight + 8));
    frame->setSprite(engine::SpriteFactory::RoundedRect(18, 5));
    frame->setType(engine::Image::Type::Sliced);
    // Read at build time, so the menu needs its interactableColor before the first card is made.
    frame->setColor(menu.interactableColor);
    card->selectImage = frame;

    engine::Image* avatar = Picture(t, "Avatar", Vector2(0, 70), Vector2(72, 72));
    avatar->setPreserveAspect(true);
    card->avatarImage = avatar;
    card->nameText = Value(t, "Name", Vector2(0, 24), Vector2(kCardWidth - 24, 24), 15, kInk);

    // Row centres step down by 18 from 2, giving 2, -16, -34 and so on, and each row is 22 high.
    // The price box starts at -80, so more rows or a larger step soon run into it.
    for (int j = 0; j < ChooseArmyLayout::kParamCount; ++j) {
        GameObject* row = PanelTemplates::AddChild(t, "Param" + std::to_string(j), Vector2(0, 2.f - 18.f * j),
                                                   Vector2(140, 22));
        auto* p = row->AddComponent<ParamUIElement>();
        p->paramNameText = Value(row->transform(), "ParamName", Vector2(-22, 0), Vector2(80, 22), 11,
                                 kSoftInk, engine::TextAnchor::MiddleLeft);
        p->curValueParamText = Value(row->transform(), "CurValue", Vector2(32, 0), Vector2(60, 22), 14, kInk,
                                     engine::TextAnchor::MiddleRight);
        // Appended in parameter order, so the index in this list is the parameter's index.
        card->paramUIElements.emplace_back(p);
    }

    engine::Image* price =
        PanelTemplates::AddBox(t, "Price", Vector2(0, -94), Vector2(kCardWidth - 16, 28), kPanelBlue, 10);
    InterfaceArt::Apply(price, "badge");
    price->setRaycastTarget(false);
    card->costText =
        Value(price->transform(), "Cost", Vector2(0, 0), Vector2(kCardWidth - 20, 26), 17, kGold);
    return card;
}

void BuildStrip(Transform* root, ChooseArmyMenu& menu) {
    GameObject* strip =
        PanelTemplates::AddChild(root, "ArmyStrip", Vector2(0, 0), Vector2(kStripWidth, kStripHeight));
    {
        // Along the whole bottom edge, keeping the side margins.
        auto* rt = engine::RectTransform::Require(strip);
        // With the anchors at both bottom corners, the size delta is added to the parent's width.
        // Taking off both margins gives kStripWidth at the reference width and lets the strip grow
        // on a wider canvas.
        const float margin = (PanelTemplates::kReferenceWidth - kStripWidth) / 2;
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 0});
        rt->setSizeDelta({-2 * margin, kStripHeight});
        // The y value is the strip's middle, 8 + 122 = 130, which leaves a gap of 8 under it.
        rt->setAnchoredPosition({0, 8 + kStripHeight / 2});
    }
    engine::Image* viewport = PanelTemplates::AddBox(strip->transform(), "Viewport", Vector2(0, 0),
                                                     Vector2(kStripWidth, kStripHeight), kPanelBlue, 20);
    // Stretched to the strip, so the visible window follows the strip's width instead of staying
    // at the size given above.
    auto* vr = viewport->rectTransform();
    vr->setAnchorMin({0, 0});
    vr->setAnchorMax({1, 1});
    vr->setSizeDelta({0, 0});
    vr->setAnchoredPosition({0, 0});
    InterfaceArt::Apply(viewport, "panel", Color(1, 1, 1, 0.94f));
    // Clips the cards that lie outside the strip while the list scrolls.
    viewport->gameObject()->AddComponent<engine::Mask>();
    // One pitch per card plus 6 at either end; ten cards would make 1652.
    const float contentWidth = 12 + ChooseArmyLayout::kCardCount * kCardPitch;
    GameObject* content = PanelTemplates::AddChild(viewport->transform(), "Content", Vector2(0, 0),
                                                   Vector2(contentWidth, kStripHeight));
    auto* contentRect = engine::RectTransform::Require(content);
    // Anchor and pivot both sit at the left edge, so the list opens on its first card however wide
    // the viewport is.
    contentRect->setAnchorMin({0, 0.5f});
    contentRect->setAnchorMax({0, 0.5f});
    contentRect->setPivot({0, 0.5f});
    contentRect->setAnchoredPosition({0, 0});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->setContent(contentRect);
    scroll->setHorizontal(true);
    scroll->setVertical(false);
    // Clamped movement stops the list at its ends, so it cannot be dragged away from the cards.
    scroll->setMovementType(engine::ScrollRect::MovementType::Clamped);
    // Positions are measured from the middle of the content, hence the shift by half its width.
    // The first card's centre is 88 from the left edge, which puts its frame 6 from it, and the
    // last frame ends 6 before the right edge.
    for (int i = 0; i < ChooseArmyLayout::kCardCount; ++i)
        menu.elements.emplace_back(BuildCard(
            content->transform(), i, Vector2(-contentWidth / 2 + 6 + kCardPitch * (i + 0.5f), 0), menu));
}

void BuildTopRow(Transform* root, ChooseArmyMenu& menu, GameMenuController* menus) {
    // The side's name, with the switcher's arrows either side in a sandbox battle.
    engine::Image* nameBox =
        PanelTemplates::AddBox(root, "Country", Vector2(0, 0), Vector2(300, 48), kPanelBlue, 14);
    PinBottom(nameBox->gameObject(), Vector2(-400, kRowY));
    nameBox->setRaycastTarget(false);
    InterfaceArt::Apply(nameBox, "ribbon");
    menu.countryNameText =
        Value(nameBox->transform(), "CountryName", Vector2(0, 0), Vector2(290, 44), 24, Color::white());

    // Shares the name box's centre but is its sibling, so hiding the arrows leaves the name in
    // place. The arrows' inner edges are 158 from the centre, just outside the 300 wide box.
    GameObject* switcher =
        PanelTemplates::AddChild(root, "ChooseCountryPanel", Vector2(0, 0), Vector2(420, 48));
    PinBottom(switcher, Vector2(-400, kRowY));
    // The click handlers keep this handle instead of the reference, so a click after the menu is
    // gone finds null and does nothing but play the sound.
    engine::Ref<ChooseArmyMenu> self(&menu);
    const struct {
        const char* name;
        float x;
        engine::IconKind icon;
        const char* art;
        int turn;
    } arrows[] = {{"PrevSideBtn", -184, engine::IconKind::ArrowLeft, "back", -1},
                  {"NextSideBtn", 184, engine::IconKind::ArrowRight, "next", 1}};
    for (const auto& a : arrows) {
        engine::Button* b = PanelTemplates::AddButton(switcher->transform(), a.name, Vector2(a.x, 0),
                                                      Vector2(52, 46), kPanelBlue);
        InterfaceArt::Apply(b->gameObject()->GetComponent<engine::Image>(), "button_orange");
        Icon(b->transform(), a.icon, a.art, Vector2(0, 0), Vector2(30, 30));
        // Copied because the table is local to this function, while the handler runs long after it
        // has returned.
        const int turn = a.turn;
        b->onClick += [self, turn] {
            if (ChooseArmyMenu* m = self.get()) m->OnArrowButtonClick(turn);
            PanelSound::Play(PanelSound::kButton);
        };
    }
    menu.chooseCountryPanelGO = switcher;

    // The points left, with a toy soldier's helmet.
    engine::Image* points =
        PanelTemplates::AddBox(root, "Points", Vector2(0, 0), Vector2(180, 52), kPanelBlue, 18);
    PinBottom(points->gameObject(), Vector2(-70, kRowY));
    points->setRaycastTarget(false);
    InterfaceArt::Apply(points, "badge");
    Icon(points->transform(), engine::IconKind::Star, "soldier", Vector2(-62, 0), Vector2(40, 40));
    menu.pointsText = Value(points->transform(), "PointsText", Vector2(20, 0), Vector2(130, 48), 26, kGold);

    engine::Text* hint = PanelTemplates::AddLabel(root, "Hint", Vector2(0, 0), Vector2(360, 44),
                                                  "选择兵种，再点击己方区域放置",
                                                  "Pick a unit, then tap your zone", 20, Color::white());
    // The row is tightly packed: the points box ends at 20, the hint covers 30 to 390 and the
    // start button begins at 400. Widening one of them means moving its neighbours.
    PinBottom(hint->gameObject(), Vector2(210, kRowY));
    menu.additiveText = hint->gameObject();

    engine::Button* start =
        PanelTemplates::AddButton(root, "ArmyStartBtn", Vector2(0, 0), Vector2(220, 64), kStartGreen);
    PinBottom(start->gameObject(), Vector2(510, kRowY));
    InterfaceArt::Apply(start->gameObject()->GetComponent<engine::Image>(), "button_green");
    PanelTemplates::AddLabel(start->transform(), "Label", Vector2(0, 0), Vector2(200, 60), "开始战斗",
                             "START", 30);
    // The menus pointer may be null, as in a battle built without them; the handler then takes the
    // second branch.
    engine::Ref<GameMenuController> battleMenus(menus);
    start->onClick += [battleMenus] {
        if (GameMenuController* m = battleMenus.get()) {
            // With battle menus present the start goes through them, so they take part in it.
            // Without them the handler drives the controller itself: a sandbox battle moves on to
            // its next point, and other modes, or a profile that is not there, start the battle
            // directly.
            m->OnStartBattleClick();
        } else if (GameController* gc = GameController::instance) {
            PlayerData* pd = PlayerData::instance;
            if (pd && pd->gameType == GameType::Sandbox)
                gc->GoToNextSandboxPoint();
            else
                gc->StartBattle();
        }
        PanelSound::Play(PanelSound::kButton);
    };
    // Hidden from the start. The menu receives the button on the next line and nothing in this
    // layout shows it again.
    start->gameObject()->SetActive(false);
    menu.StartBattleButton = start;
}

}  // namespace

ChooseArmyMenu* ChooseArmyLayout::Build(Transform* canvas, GameMenuController* menus) {
    GameObject* root = PanelTemplates::AddChild(canvas, "ChooseArmyMenu", Vector2(0, 0), Vector2(0, 0));
    // The root is created with no size and then stretched over the whole canvas, so the bottom
    // anchors used by its children refer to the canvas edge.
    auto* rt = engine::RectTransform::Require(root);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    // Built inactive: the battle opens the list (the camera's opening move in a campaign battle,
    // the set-up in a sandbox battle).
    root->SetActive(false);
    auto* menu = root->AddComponent<ChooseArmyMenu>();
    // A card that can be picked and one that is merely not selected look the same; the frame
    // changes for the pick and for units the points cannot pay for.
    menu->interactableColor = kFrameOlive;
    menu->unSelectedColor = kFrameOlive;
    menu->selectedColor = kFramePicked;
    menu->notInteractableColor = kFrameSpent;
    // The budget before the list first opens: a unit placed by a script before then is charged.
    if (PlayerData* pd = PlayerData::instance) menu->pointsCount = pd->pointsToBots;
    BuildStrip(root->transform(), *menu);
    BuildTopRow(root->transform(), *menu, menus);

    // The camera joystick sits above the taller strip and its row, clear of the side's name.
    if (menus)
        if (GameObject* joy = menus->cameraControlJoystickGO.get())
            engine::RectTransform::Require(joy)->setAnchoredPosition(Vector2(150, 440));

    // Kept on an object of its own rather than under the root, so it does not become inactive
    // together with the closed list.
    auto* hud = GameObject::Create("ChooseArmyHud")->AddComponent<ChooseArmyHud>();
    hud->menu = menu;
    return menu;
}

}  // namespace toyfront
