/*
 * Builds the campaign's menu scene and its loading scene in code, from canvas down to single
 * labels. Register stores the two scene builders and the achievement row's template under their
 * names; nothing is created until a scene or template is asked for. Build then makes the canvas
 * and the MenuController, adds one hidden page per menu to the controller's list, and lets one
 * helper per page fill it. Each helper puts the widgets the game changes later into fields of a
 * menu component or of the controller, so those fields are the link between layout and logic.
 * Clicks go the other way: handlers look up MenuController::instance when pressed and call one of
 * its methods.
 */
#include "game/scenes/ClassicMenuScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementController.h"
#include "game/achievements/GUIAchievementEntry.h"
#include "game/achievements/GUIAchievementsMenu.h"
#include "game/achievements/PoppupController.h"
#include "game/battle/AudioManager.h"
#include "game/battle/Blinding.h"
#include "game/menus/BattleMapMenu.h"
#include "game/menus/BattleMapUIElement.h"
#include "game/menus/ChooseEnemyOrUpgradesMenu.h"
#include "game/menus/ChooseSideMenu.h"
#include "game/menus/ChooseSideUIElement.h"
#include "game/menus/Loading.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/ProfileMenu.h"
#include "game/menus/SelectLevelMenu.h"
#include "game/menus/SelectLevelUIElement.h"
#include "game/menus/UpgradesMenu.h"
#include "game/menus/UpgradesParamUIElement.h"
#include "game/menus/UpgradesUIElement.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/plugins/PluginMenuPanels.h"
#include "game/plugins/PromotionWidgets.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

// The battle HUD's palette.
const Color kPanelBlue(0.13f, 0.2f, 0.31f, 0.92f);
// Opaque, unlike kPanelBlue with its alpha of 0.92, so nothing shows through the top bar or the
// loading backdrop.
const Color kDeepBlue(0.08f, 0.12f, 0.19f, 1);
const Color kGold(1, 0.9f, 0.4f, 1);
const Color kGreen(0.27f, 0.72f, 0.36f, 1);
const Color kRed(0.85f, 0.33f, 0.3f, 1);
const Color kCardFace(0.93f, 0.9f, 0.8f, 1);
const Color kInk(0.16f, 0.16f, 0.18f, 1);
const Color kSteel(0.33f, 0.42f, 0.55f, 1);

// The key that ties Register, which stores the row's template, to BuildAchievements, which looks
// it up. Both use this constant so that the two cannot drift apart.
constexpr const char* kEntryTemplate = "UI/ClassicAchievementEntry";

// Creates a text without content, for strings that are filled in at run time through the returned
// pointer. Fixed captions go through Label instead, which takes both languages at once.
engine::Text* Value(Transform* parent, const std::string& name, Vector2 position, Vector2 size, int fontSize,
                    Color color, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    auto* text = PanelTemplates::AddChild(parent, name, position, size)->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(anchor);
    // Many of these texts lie on buttons. As they are no raycast targets, a press on the text
    // counts for the button beneath.
    text->setRaycastTarget(false);
    return text;
}

// Creates a fixed caption from its Chinese and English wording. The caller needs the returned
// pointer only to restyle the text, as BuildProfile does for its left-aligned row labels.
engine::Text* Label(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    const char* zh, const char* en, int fontSize, Color color = Color::white()) {
    return PanelTemplates::AddLabel(parent, name, position, size, zh, en, fontSize, color);
}

// Draws a generated symbol, tinted with the given colour. Each object made here is named "Icon",
// so a search by name cannot tell two icons under one parent apart.
engine::Image* Icon(Transform* parent, engine::IconKind kind, Vector2 position, Vector2 size,
                    Color color = Color::white()) {
    auto* icon = PanelTemplates::AddChild(parent, "Icon", position, size)->AddComponent<engine::Image>();
    // The sprite is made from the width alone, with the fraction cut off: a size of 40 by 40 asks
    // for 40. Pass square sizes, since the height has no say in the sprite.
    icon->setSprite(engine::SpriteFactory::Icon(kind, static_cast<int>(size.x)));
    icon->setColor(color);
    icon->setRaycastTarget(false);
    return icon;
}

// Creates a round picture and leaves its colour alone: the caller tints it, or keeps the pointer
// in a menu field so that it can be changed later.
engine::Image* Disc(Transform* parent, const std::string& name, Vector2 position, float diameter) {
    auto* image = PanelTemplates::AddChild(parent, name, position, Vector2(diameter, diameter))
                      ->AddComponent<engine::Image>();
    // The circle is requested at 128 whatever the diameter, so the 56 marker and the 200 flag
    // differ only in the size of their rectangle.
    image->setSprite(engine::SpriteFactory::Circle(128));
    image->setRaycastTarget(false);
    return image;
}

// A button with a caption in both languages.
engine::Button* CaptionButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                              Color color, const char* zh, const char* en, int fontSize = 28) {
    engine::Button* b = PanelTemplates::AddButton(parent, name, position, size, color);
    // The caption is kept 12 narrower and 8 lower than the button, which leaves a margin of 6 at
    // the sides and 4 above and below. A 300 by 80 button gets a 288 by 72 label.
    Label(b->transform(), "Label", Vector2(0, 0), Vector2(size.x - 12, size.y - 8), zh, en, fontSize);
    return b;
}

// Connects a button to a MenuController method that takes no arguments. The handler captures just
// the method pointer and finds the controller at the time of the click, so it holds no pointer to
// a controller that might be gone by then. Without a controller the action is skipped, but the
// click still sounds.
void Bind(engine::Button* button, void (MenuController::*action)()) {
    button->onClick += [action] {
        if (MenuController* mc = MenuController::instance) (mc->*action)();
        PanelSound::Play(PanelSound::kButton);
    };
}

// Makes a rectangle follow its parent's size, less a strip at the top and at the bottom. Both
// insets are given as positive numbers.
void Stretch(engine::RectTransform* rt, float top = 0, float bottom = 0) {
    rt->setAnchorMin(Vector2(0, 0));
    rt->setAnchorMax(Vector2(1, 1));
    rt->setPivot(Vector2(0.5f, 0.5f));
    rt->setOffsetMin(Vector2(0, bottom));
    // The upper offset is measured from the parent's top edge with up as positive, so an inset has
    // to be negated: a top of 90 becomes -90.
    rt->setOffsetMax(Vector2(0, -top));
}

// A menu page below the top bar, with its title.
GameObject* Page(Transform* canvas, const std::string& name, const char* zh, const char* en) {
    GameObject* page = GameObject::Create(name);
    page->transform()->SetParent(canvas, false);
    // The inset of 90 clears the top bar, which is 84 high, and leaves a gap of 6. A taller bar
    // needs a larger inset here.
    Stretch(engine::RectTransform::Require(page), 90, 0);
    Label(page->transform(), "Title", Vector2(0, 275), Vector2(800, 50), zh, en, 36, kGold);
    // Pages start hidden, and Build switches on the main menu as its last step. A page left active
    // here would show together with it.
    page->SetActive(false);
    return page;
}

// A vertical scroll list in a panel: returns the content, stretched across the top of the view.
engine::RectTransform* ScrollList(Transform* parent, Vector2 position, Vector2 size, float contentHeight) {
    engine::Image* viewport = PanelTemplates::AddBox(parent, "Viewport", position, size, kPanelBlue, 20);
    // The mask cuts off the rows that reach beyond the panel. The content is its child for that
    // reason, and because the scroll view moves it inside this same box.
    viewport->gameObject()->AddComponent<engine::Mask>();
    GameObject* content = PanelTemplates::AddChild(viewport->transform(), "Content", Vector2(0, 0), size);
    auto* rt = engine::RectTransform::Require(content);
    // Both anchors lie on the top edge of the view, at its left and right ends. The content thus
    // takes its width from the view, while its height comes from the offsets alone.
    rt->setAnchorMin(Vector2(0, 1));
    rt->setAnchorMax(Vector2(1, 1));
    rt->setPivot(Vector2(0.5f, 1));
    // With the anchors and the upper offset on the top edge, the lower offset is the height: a
    // contentHeight of 1510 puts the bottom 1510 below the top. A height of 0 gives an empty
    // content that has to be sized later.
    rt->setOffsetMin(Vector2(0, -contentHeight));
    rt->setOffsetMax(Vector2(0, 0));
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->setContent(rt);
    scroll->setHorizontal(false);
    scroll->setVertical(true);
    // Clamped movement stops the list at its ends instead of letting it be pulled past them.
    scroll->setMovementType(engine::ScrollRect::MovementType::Clamped);
    return rt;
}

// Hangs an object from the middle of its parent's top edge, replacing the position it was created
// with. As up is positive, y is 0 or negative for rows inside the parent: -160 puts the row's top
// edge 160 below the parent's.
void AnchorTopRow(GameObject* go, float y) {
    auto* rt = engine::RectTransform::Require(go);
    rt->setAnchorMin(Vector2(0.5f, 1));
    rt->setAnchorMax(Vector2(0.5f, 1));
    rt->setPivot(Vector2(0.5f, 1));
    rt->setAnchoredPosition(Vector2(0, y));
}

// The way back from each menu: the menu it was reached from.
int ParentMenu(int menu) {
    // Returns the index of the menu one step back, or -1 when the step leads out of this scene.
    // GoBack has a case for each menu returned here, so a new parent menu needs a case there as
    // well, or Back would leave for the home scene.
    switch (menu) {
        case MenuController::kChooseEnemyOrUpgrade:
            return MenuController::kChooseSide;
        case MenuController::kBattleMap:
        case MenuController::kUpgrades:
            return MenuController::kChooseEnemyOrUpgrade;
        case MenuController::kSelectLevel:
            return MenuController::kBattleMap;
        case MenuController::kMainMenu:
            return -1;
        // Covers the pages opened straight from the main menu: the side choice, the achievements
        // and the profile. A new page also lands here unless it gets its own case.
        default:
            return MenuController::kMainMenu;
    }
}

// Goes one step up the menu tree by showing the parent of the current menu. From the level choice,
// repeated presses lead to the battle map, the choice of battle or upgrades, the side choice, the
// main menu and at last the home scene. Without a controller it does nothing.
void GoBack() {
    MenuController* mc = MenuController::instance;
    if (!mc) return;
    switch (ParentMenu(mc->shownMenu())) {
        case MenuController::kChooseSide:
            mc->ShowChooseSideMenu();
            break;
        case MenuController::kChooseEnemyOrUpgrade:
            mc->ShowChooseEnemyORUpgradeMenu();
            break;
        case MenuController::kBattleMap:
            mc->ShowBattleMapMenu();
            break;
        case MenuController::kMainMenu:
            mc->ShowMainMenu();
            break;
        default:
            // Reached with -1, from the main menu. The scene is looked up before loading, so the
            // button has no effect where no home scene is registered.
            if (engine::SceneManager::HasScene(ClassicMenuScene::kHomeScene))
                engine::SceneManager::LoadScene(ClassicMenuScene::kHomeScene);
            break;
    }
}

// Builds the strip with the back button, the title, the coin count and the earn button. It is a
// child of the canvas and not of a page, so it stays in place while the pages are switched on and
// off.
void BuildTopBar(Transform* canvas, MenuController& mc) {
    engine::Image* bar =
        PanelTemplates::AddBox(canvas, "TopBar", Vector2(0, 0), Vector2(1280, 84), kDeepBlue, 0);
    AnchorTopRow(bar->gameObject(), 0);
    bar->setRaycastTarget(false);
    engine::Button* back =
        PanelTemplates::AddButton(bar->transform(), "BackBtn", Vector2(-580, 0), Vector2(72, 64), kSteel);
    Icon(back->transform(), engine::IconKind::ArrowLeft, Vector2(0, 0), Vector2(40, 40));
    // GoBack is a free function, so Bind, which takes MenuController methods, does not fit here.
    // The handler repeats Bind's order: first the action, then the sound.
    back->onClick += [] {
        GoBack();
        PanelSound::Play(PanelSound::kButton);
    };
    Label(bar->transform(), "GameTitle", Vector2(-300, 0), Vector2(420, 60), "经典战役", "CLASSIC CAMPAIGN",
          34, kGold);
    engine::Image* coins =
        PanelTemplates::AddBox(bar->transform(), "Coins", Vector2(470, 0), Vector2(240, 60), kPanelBlue, 18);
    coins->setRaycastTarget(false);
    Icon(coins->transform(), engine::IconKind::Coin, Vector2(-88, 0), Vector2(44, 44), kGold);
    // The controller keeps a list of money texts, and this one is added to it rather than set as
    // the only one. The text stays empty until something writes the amount.
    mc.moneyTexts.emplace_back(
        Value(coins->transform(), "MoneyText", Vector2(20, 0), Vector2(170, 56), 30, kGold));
    engine::Button* earn =
        PanelTemplates::AddButton(bar->transform(), "EarnBtn", Vector2(330, 0), Vector2(64, 64), kGreen);
    Icon(earn->transform(), engine::IconKind::Play, Vector2(0, 0), Vector2(36, 36));
    Bind(earn, &MenuController::OnEarnButtonClick);
    // The controller gets the whole object and not the button component, so the icon inside is
    // shown or hidden together with the button.
    mc.earnButtonGOs.emplace_back(earn->gameObject());
}

// Fills the main menu page with four large buttons in two rows, the unlock offer, the way home and
// the promotion widgets.
void BuildMainMenu(GameObject* page, MenuController& mc) {
    Transform* t = page->transform();
    struct Entry {
        const char* name;
        const char* zh;
        const char* en;
        Vector2 at;
        Color color;
        engine::IconKind icon;
        void (MenuController::*action)();
    } entries[] = {
        {"CampaignBtn", "战役", "CAMPAIGN", Vector2(-220, 110), kGreen, engine::IconKind::Play,
         &MenuController::ShowChooseSideMenu},
        {"SandboxBtn", "沙盒", "SANDBOX", Vector2(220, 110), kSteel, engine::IconKind::Gear,
         &MenuController::LoadSandBox},
        {"AchievementsBtn", "成就", "ACHIEVEMENTS", Vector2(-220, -60), kPanelBlue, engine::IconKind::Star,
         &MenuController::ShowAchievementsMenu},
        {"ProfileBtn", "档案", "PROFILE", Vector2(220, -60), kPanelBlue, engine::IconKind::Heart,
         &MenuController::ShowProfileMenu},
    };
    // Each table row becomes one button whose method pointer is handed to Bind. To add an entry,
    // add a row with a free position; the loop needs no change.
    for (const Entry& e : entries) {
        engine::Button* b = PanelTemplates::AddButton(t, e.name, e.at, Vector2(400, 140), e.color);
        Icon(b->transform(), e.icon, Vector2(-140, 0), Vector2(64, 64), kGold);
        Label(b->transform(), "Label", Vector2(40, 0), Vector2(300, 60), e.zh, e.en, 34);
        Bind(b, e.action);
    }
    // The unlock offer lies over the sandbox button until the video has been watched.
    engine::Button* unlock = PanelTemplates::AddButton(t, "UnlockBtn", Vector2(220, 110), Vector2(400, 140),
                                                       Color(0.2f, 0.22f, 0.27f, 1));
    // The offer has the same position and size as the sandbox button, (220, 110) and 400 by 140,
    // and is added after it, so it covers that button completely. If one is moved or resized, the
    // other has to follow, or part of the sandbox button could be pressed past the lock.
    Icon(unlock->transform(), engine::IconKind::Lock, Vector2(-140, 14), Vector2(56, 56), kGold);
    Label(unlock->transform(), "Label", Vector2(40, 18), Vector2(300, 50), "沙盒模式", "SANDBOX", 32);
    Label(unlock->transform(), "Hint", Vector2(40, -30), Vector2(320, 36), "观看视频解锁",
          "WATCH A VIDEO TO UNLOCK", 20, kGold);
    Bind(unlock, &MenuController::UnLockSandBox);
    // The controller gets the button itself, which lets it take the cover away and bare the
    // sandbox button underneath.
    mc.unLockBtn = unlock;
    engine::Button* home =
        CaptionButton(t, "HomeBtn", Vector2(0, -220), Vector2(300, 80), kSteel, "返回主页", "HOME", 28);
    // Leaving for the home scene needs no MenuController, so this handler does not go through
    // Bind. It makes the same check for a registered scene as GoBack.
    home->onClick += [] {
        if (engine::SceneManager::HasScene(ClassicMenuScene::kHomeScene))
            engine::SceneManager::LoadScene(ClassicMenuScene::kHomeScene);
        PanelSound::Play(PanelSound::kButton);
    };
    PromotionWidgets::Build(t);
}

// Lays out three side cards at x = -400, 0 and 400. Each card is a button that also carries the
// element component, so the component and the widgets it controls live and vanish together.
void BuildChooseSide(GameObject* page) {
    auto* menu = page->AddComponent<ChooseSideMenu>();
    for (int i = 0; i < 3; ++i) {
        engine::Button* card =
            PanelTemplates::AddButton(page->transform(), "Side" + std::to_string(i),
                                      Vector2(-400.f + 400.f * i, -20), Vector2(340, 420), kCardFace);
        auto* e = card->gameObject()->AddComponent<ChooseSideUIElement>();
        e->selectButton = card;
        // The disc is left untinted and its pointer kept, so that the element can give it the look
        // of its side. The star above it is fixed decoration and is not stored.
        e->avatarImage = Disc(card->transform(), "Flag", Vector2(0, 60), 200);
        Icon(card->transform(), engine::IconKind::Star, Vector2(0, 60), Vector2(90, 90),
             Color(1, 1, 1, 0.85f));
        e->nameText = Value(card->transform(), "Name", Vector2(0, -110), Vector2(320, 60), 32, kInk);
        // The position in this list is the card's number from left to right, starting at 0. Adding
        // the cards in another order would change which card stands for which index.
        menu->elements.emplace_back(e);
    }
}

// Fills the page that leads either to the battle map or to the upgrades. Both buttons come from
// one table, and their pictures are kept in the menu's fields.
void BuildChooseEnemyOrUpgrades(GameObject* page) {
    auto* menu = page->AddComponent<ChooseEnemyOrUpgradesMenu>();
    menu->worldAtWarSprite = engine::SpriteFactory::Icon(engine::IconKind::Play, 128);
    menu->sideNameText =
        Value(page->transform(), "SideName", Vector2(0, 215), Vector2(600, 50), 30, Color::white());
    struct Choice {
        const char* name;
        const char* zh;
        const char* en;
        float x;
        void (MenuController::*action)();
        engine::Ref<engine::Image>* image;
    } choices[] = {
        {"BattleMapBtn", "战场地图", "BATTLE MAP", -260, &MenuController::ShowBattleMapMenu,
         &menu->battleMapButtonImage},
        {"UpgradesBtn", "升级", "UPGRADES", 260, &MenuController::ShowUpgradesMenu,
         &menu->upgradesButtonImage},
    };
    // The image member points at a field of the menu, so the loop stores each new disc in the
    // right field without asking which choice it is handling.
    for (const Choice& c : choices) {
        engine::Button* b = PanelTemplates::AddButton(page->transform(), c.name, Vector2(c.x, -40),
                                                      Vector2(440, 400), kPanelBlue);
        engine::Image* picture = Disc(b->transform(), "Picture", Vector2(0, 50), 200);
        picture->setColor(kGold);
        *c.image = picture;
        Label(b->transform(), "Label", Vector2(0, -130), Vector2(400, 60), c.zh, c.en, 36);
        Bind(b, c.action);
    }
    // The arrow is added to the picture's parent, which is the button, and not to the picture. A
    // change of the picture's own size or colour therefore leaves the arrow as it is.
    if (engine::Image* up = menu->upgradesButtonImage.get())
        Icon(up->transform()->parent(), engine::IconKind::ArrowUp, Vector2(0, 50), Vector2(110, 110),
             Color::white());
    // The upgrades picture is the side's flag: the battle map's is an arrow on a gold disc.
    if (engine::Image* map = menu->battleMapButtonImage.get()) {
        Icon(map->transform()->parent(), engine::IconKind::ArrowRight, Vector2(0, 50), Vector2(110, 110),
             kInk);
        map->setSprite(engine::SpriteFactory::Circle(128));
        menu->worldAtWarSprite = engine::SpriteFactory::Circle(128);
    }
}

// Shows the player's side on the left and two enemies on the right, each enemy being a button with
// its flag, name, progress and marker.
void BuildBattleMap(GameObject* page) {
    auto* menu = page->AddComponent<BattleMapMenu>();
    Transform* t = page->transform();
    engine::Image* mine =
        PanelTemplates::AddBox(t, "MainCountryBox", Vector2(-380, -30), Vector2(360, 420), kPanelBlue, 24);
    mine->setRaycastTarget(false);
    menu->mainCountry = Disc(mine->transform(), "MainCountry", Vector2(0, 50), 200);
    menu->mainCountryText =
        Value(mine->transform(), "MainCountryName", Vector2(0, -120), Vector2(340, 50), 30, Color::white());
    Label(t, "Vs", Vector2(-130, -30), Vector2(120, 80), "对战", "VS", 48, kGold);
    // The enemy names are two separate fields of the menu, not a list. This array gives them an
    // index, so that pass 0 of the loop fills side1 and pass 1 fills side2.
    engine::Ref<engine::Text>* names[] = {&menu->side1, &menu->side2};
    // The buttons stand at y = 80 and y = -140. At a height of 190 and a step of 220, a gap of 30
    // remains between them.
    for (int a = 0; a < 2; ++a) {
        engine::Button* b = PanelTemplates::AddButton(
            t, "Enemy" + std::to_string(a), Vector2(250, 80.f - 220.f * a), Vector2(560, 190), kCardFace);
        auto* e = b->gameObject()->AddComponent<BattleMapUIElement>();
        e->selectButton = b;
        e->flagImage = Disc(b->transform(), "Flag", Vector2(-190, 0), 140);
        *names[a] = Value(b->transform(), "SideName", Vector2(70, 30), Vector2(360, 50), 30, kInk);
        Label(b->transform(), "ProgressLabel", Vector2(10, -35), Vector2(200, 40), "已完成", "WON", 22, kInk);
        e->progressText = Value(b->transform(), "Progress", Vector2(150, -35), Vector2(140, 40), 26, kInk);
        // The way in: a gold disc with the arrow, pulsing while the enemy can be taken on.
        GameObject* marker =
            PanelTemplates::AddChild(b->transform(), "GoMarker", Vector2(238, 0), Vector2(56, 56));
        // The group sits on the marker, the parent of both disc and arrow, so the two can fade as
        // one instead of being tinted separately.
        marker->AddComponent<engine::CanvasGroup>();
        Disc(marker->transform(), "Disc", Vector2(0, 0), 56)->setColor(kGold);
        Icon(marker->transform(), engine::IconKind::ArrowRight, Vector2(0, 0), Vector2(36, 36), kInk);
        e->blinding = marker->AddComponent<Blinding>();
        menu->elements.emplace_back(e);
    }
}

// Builds a scrolling list of ten unit cards with five parameter cells each. The menu finds a cell
// by position, first the card in elements, then the cell in upgradeParamElements, so the order of
// both loops matters.
void BuildUpgrades(GameObject* page, MenuController& mc) {
    auto* menu = page->AddComponent<UpgradesMenu>();
    mc.upgradesMenu = menu;
    constexpr int kUnits = 10;
    constexpr float kRow = 150;
    // Ten rows of 150 plus 10 make a content of 1510 in a view of 520. The last card starts at
    // 1360 and is 140 high, so it ends at 1500 and leaves the same margin of 10 as above the
    // first.
    engine::RectTransform* content =
        ScrollList(page->transform(), Vector2(0, -40), Vector2(1240, 520), kUnits * kRow + 10);
    for (int i = 0; i < kUnits; ++i) {
        engine::Image* card = PanelTemplates::AddBox(content->transform(), "Unit" + std::to_string(i),
                                                     Vector2(0, 0), Vector2(1220, kRow - 10), kCardFace, 18);
        // The box was created at (0, 0) and gets its real place here: card 0 hangs 10 below the
        // top, card 1 160 below it. The 10 taken off the card's height is the gap between cards.
        AnchorTopRow(card->gameObject(), -10.f - kRow * i);
        // The card itself takes no pointer input, so a drag that starts on its face can reach the
        // scroll view behind it. The buy buttons still react.
        card->setRaycastTarget(false);
        auto* e = card->gameObject()->AddComponent<UpgradesUIElement>();
        auto* avatar =
            PanelTemplates::AddChild(card->transform(), "Avatar", Vector2(-545, 18), Vector2(70, 70))
                ->AddComponent<engine::Image>();
        // The last of the ten cards gets an orange avatar, the other nine an olive one.
        avatar->setColor(i == kUnits - 1 ? Color(0.95f, 0.7f, 0.15f, 1) : Color(0.45f, 0.55f, 0.35f, 1));
        avatar->setRaycastTarget(false);
        e->avatarImage = avatar;
        e->nameText = Value(card->transform(), "Name", Vector2(-505, -42), Vector2(200, 36), 20, kInk);
        // The cells' centres run from -292 to 492 in steps of 196, and at a width of 186 they
        // stand 10 apart. The last one ends at 585, inside the card's half width of 610; a sixth
        // would stick out.
        for (int j = 0; j < 5; ++j) {
            const float x = -292.f + 196.f * j;
            GameObject* cell = PanelTemplates::AddChild(card->transform(), "Param" + std::to_string(j),
                                                        Vector2(x, 0), Vector2(186, kRow - 20));
            auto* p = cell->AddComponent<UpgradesParamUIElement>();
            p->paramNameText = Value(cell->transform(), "ParamName", Vector2(0, 46), Vector2(180, 24), 14,
                                     Color(0.4f, 0.4f, 0.45f));
            p->curValueParamText =
                Value(cell->transform(), "CurValue", Vector2(-40, 14), Vector2(100, 36), 26, kInk);
            p->incrementValueParamText =
                Value(cell->transform(), "Increment", Vector2(50, 14), Vector2(80, 30), 20, kGreen);
            engine::Button* buy = PanelTemplates::AddButton(cell->transform(), "BuyBtn", Vector2(0, -34),
                                                            Vector2(170, 44), kPanelBlue);
            Icon(buy->transform(), engine::IconKind::Coin, Vector2(-60, 0), Vector2(26, 26), kGold);
            p->upgradeCostText = Value(buy->transform(), "Cost", Vector2(14, 0), Vector2(120, 40), 22, kGold);
            // The cell keeps the button as well as the cost text on it, so that price and button
            // can be updated separately.
            p->buyUpgradeButton = buy;
            e->upgradeParamElements.emplace_back(p);
        }
        menu->elements.emplace_back(e);
    }
}

// Builds a fixed grid of 15 level tiles and two arrows for changing the group. The tiles are made
// once, and their texts are left empty here for the level data.
void BuildSelectLevel(GameObject* page) {
    auto* menu = page->AddComponent<SelectLevelMenu>();
    Transform* t = page->transform();
    menu->BattleMapText = Value(t, "BattleMapText", Vector2(0, 225), Vector2(700, 44), 28, Color::white());
    for (int k = 0; k < 15; ++k) {
        // The remainder gives the column and the quotient the row, five tiles to a row. Tile 7 is
        // in column 2 and row 1, so it stands at x = -480 + 480 = 0 and y = 110 - 150 = -40.
        const float x = -480.f + 240.f * static_cast<float>(k % 5),
                    y = 110.f - 150.f * static_cast<float>(k / 5);
        engine::Button* tile = PanelTemplates::AddButton(t, "Level" + std::to_string(k), Vector2(x, y),
                                                         Vector2(220, 130), kCardFace);
        auto* e = tile->gameObject()->AddComponent<SelectLevelUIElement>();
        e->selectButton = tile;
        e->idText = Value(tile->transform(), "IdText", Vector2(0, 30), Vector2(210, 40), 26, kInk);
        // Besides the text, its object is stored too. With the objects of number, name and lock at
        // hand, the tile can switch each of them on or off separately.
        e->idTextGO = e->idText.get()->gameObject();
        e->nameText = Value(tile->transform(), "NameText", Vector2(0, -22), Vector2(210, 60), 18,
                            Color(0.3f, 0.3f, 0.35f));
        // The name may be longer than the tile's 210 allows, so it wraps within its box of 60
        // instead of running on over the neighbouring tile.
        e->nameText.get()->setHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
        e->nameTextGO = e->nameText.get()->gameObject();
        // The lock stands in the middle of the tile, over the space of the number and the name, so
        // it is meant to be shown in place of them.
        engine::Image* lock =
            Icon(tile->transform(), engine::IconKind::Lock, Vector2(0, 0), Vector2(64, 64), kSteel);
        e->lockGO = lock->gameObject();
        menu->elements.emplace_back(e);
    }
    // Pass 0 builds the left arrow and pass 1 the right one. The last statement picks the menu
    // field by the same test and assigns to it directly, which works because both fields have the
    // same type.
    for (int side = 0; side < 2; ++side) {
        engine::Button* arrow =
            PanelTemplates::AddButton(t, side == 0 ? "PrevGroupBtn" : "NextGroupBtn",
                                      Vector2(side == 0 ? -610.f : 610.f, -40), Vector2(48, 120), kSteel);
        Icon(arrow->transform(), side == 0 ? engine::IconKind::ArrowLeft : engine::IconKind::ArrowRight,
             Vector2(0, 0), Vector2(36, 36));
        (side == 0 ? menu->prevGroupButton : menu->nextGroupButton) = arrow;
    }
}

// Fills the root object of an achievement row. It is not called by the scene but handed to the
// Template in Register, so it must depend on nothing but the root it is given.
void BuildEntryTemplate(GameObject& root) {
    engine::Image* back = root.AddComponent<engine::Image>();
    back->setSprite(engine::SpriteFactory::RoundedRect(18));
    back->setType(engine::Image::Type::Sliced);
    auto* rt = engine::RectTransform::Require(&root);
    // The parts are placed from the middle of this 1180 wide row, so they have to stay within 590
    // to either side. The collect button ends furthest right, at 460 + 100 = 560, and the medal
    // starts at -520 - 44 = -564.
    rt->setSizeDelta(Vector2(1180, 116));
    rt->setAnchorMin(Vector2(0.5f, 1));
    rt->setAnchorMax(Vector2(0.5f, 1));
    rt->setPivot(Vector2(0.5f, 1));
    rt->setAnchoredPosition(Vector2(0, -8));
    auto* e = root.AddComponent<GUIAchievementEntry>();
    // The entry gets pointers to its own children, so the code that fills a row need not search
    // for them by name.
    e->backImage = back;
    engine::Image* medal = Disc(root.transform(), "Medal", Vector2(-520, 0), 88);
    e->medalImage = medal;
    // The star is a child of the medal, so it moves and disappears with it.
    e->iconImage = Icon(medal->transform(), engine::IconKind::Star, Vector2(0, 0), Vector2(52, 52));
    e->achievementText = Value(root.transform(), "Name", Vector2(-170, 18), Vector2(560, 44), 28,
                               Color::white(), engine::TextAnchor::MiddleLeft);
    e->achievementCountText = Value(root.transform(), "Count", Vector2(-170, -26), Vector2(560, 36), 22,
                                    Color::white(), engine::TextAnchor::MiddleLeft);
    engine::Image* goldPanel = PanelTemplates::AddBox(root.transform(), "GoldPanel", Vector2(250, 0),
                                                      Vector2(180, 60), kPanelBlue, 16);
    goldPanel->setRaycastTarget(false);
    e->goldPanel = goldPanel;
    e->goldImage =
        Icon(goldPanel->transform(), engine::IconKind::Coin, Vector2(-56, 0), Vector2(36, 36), kGold);
    e->goldText = Value(goldPanel->transform(), "GoldText", Vector2(20, 0), Vector2(120, 56), 28, kGold);
    engine::Button* collect =
        PanelTemplates::AddButton(root.transform(), "CollectBtn", Vector2(460, 0), Vector2(200, 72), kGreen);
    e->buttonText = Value(collect->transform(), "Label", Vector2(0, 0), Vector2(190, 64), 26, Color::white());
    e->achievementButton = collect;
}

// Prepares the achievements page without any rows: it supplies an empty scrolling container and
// the template from which rows can be made.
void BuildAchievements(GameObject* page, MenuController& mc) {
    auto* menu = page->AddComponent<GUIAchievementsMenu>();
    mc.achievementMenu = menu;
    // The height of 0 stands for a list that has no rows yet. Whatever adds rows must also set the
    // container's height, or there is nothing to scroll.
    menu->achievementsContainer = ScrollList(page->transform(), Vector2(0, -40), Vector2(1240, 520), 0);
    // The lookup relies on Register having stored the template under this key before the scene is
    // built.
    menu->achievementEntryTemplate = engine::Resources::Find<engine::Template>(kEntryTemplate);
}

// Fills the profile page with the rank of each side, a table of totals and the progress to the
// next rank. The texts stay empty here; the menu's fields point to them.
void BuildProfile(GameObject* page) {
    auto* menu = page->AddComponent<ProfileMenu>();
    Transform* t = page->transform();
    engine::Image* ranks =
        PanelTemplates::AddBox(t, "RanksBox", Vector2(-300, 20), Vector2(580, 380), kPanelBlue, 24);
    ranks->setRaycastTarget(false);
    Label(ranks->transform(), "RanksTitle", Vector2(0, 150), Vector2(540, 44), "军衔", "RANKS", 28, kGold);
    // The two arrays run in parallel: entry i of both belongs to the side whose colour is
    // MenuWidgets::SideColor(i). Reordering just one of them would put a rank beside the wrong
    // side's name.
    engine::Ref<engine::Text>* rankSlots[] = {&menu->rankSever, &menu->ranksDvor, &menu->ranksDivan};
    engine::Ref<engine::Text>* sideSlots[] = {&menu->sideSever, &menu->sideDvor, &menu->sideDivan};
    for (int i = 0; i < 3; ++i) {
        const float y = 70.f - 100.f * i;
        engine::Image* flag = Disc(ranks->transform(), "Flag" + std::to_string(i), Vector2(-230, y), 60);
        flag->setColor(MenuWidgets::SideColor(i));
        *sideSlots[i] = Value(ranks->transform(), "Side" + std::to_string(i), Vector2(20, y + 18),
                              Vector2(420, 34), 20, Color(0.75f, 0.8f, 0.9f), engine::TextAnchor::MiddleLeft);
        *rankSlots[i] = Value(ranks->transform(), "Rank" + std::to_string(i), Vector2(20, y - 16),
                              Vector2(420, 40), 30, Color::white(), engine::TextAnchor::MiddleLeft);
    }
    engine::Image* stats =
        PanelTemplates::AddBox(t, "StatsBox", Vector2(320, 20), Vector2(580, 380), kPanelBlue, 24);
    stats->setRaycastTarget(false);
    // Each row carries the address of the menu field that receives its number, so a caption and
    // its value cannot be paired wrongly further down.
    const struct {
        const char* name;
        const char* zh;
        const char* en;
        engine::Ref<engine::Text>* slot;
    } rows[] = {
        {"Wins", "胜利", "VICTORIES", &menu->winCountText},
        {"Losses", "失败", "DEFEATS", &menu->loseCountText},
        {"Earned", "获得金币", "COINS EARNED", &menu->earnMoneyText},
        {"Spent", "花费金币", "COINS SPENT", &menu->spendMoneyText},
    };
    for (int i = 0; i < 4; ++i) {
        // The rows stand at 140, 78, 16 and -46. The favourite side below takes the next step, 140
        // - 62 * 4 = -108, so a change of the spacing has to be carried over to that fixed number.
        const float y = 140.f - 62.f * i;
        engine::Text* l = Label(stats->transform(), std::string(rows[i].name) + "Label", Vector2(-90, y),
                                Vector2(340, 44), rows[i].zh, rows[i].en, 24, Color(0.75f, 0.8f, 0.9f));
        l->setAlignment(engine::TextAnchor::MiddleLeft);
        *rows[i].slot = Value(stats->transform(), rows[i].name, Vector2(190, y), Vector2(160, 44), 30, kGold,
                              engine::TextAnchor::MiddleRight);
    }
    engine::Text* fav = Label(stats->transform(), "FavoriteLabel", Vector2(-90, -108), Vector2(340, 44),
                              "最爱的阵营", "FAVOURITE SIDE", 24, Color(0.75f, 0.8f, 0.9f));
    fav->setAlignment(engine::TextAnchor::MiddleLeft);
    menu->favoriteCountryImage = Disc(stats->transform(), "FavoriteCountry", Vector2(210, -108), 70);
    // The way to the next rank, across the bottom.
    menu->toNextRankText = Label(t, "ToNextRank", Vector2(-330, -220), Vector2(360, 40), "距离下一军衔",
                                 "TO THE NEXT RANK", 24, Color(0.75f, 0.8f, 0.9f));
    GameObject* bar = PanelTemplates::AddChild(t, "ExpSlider", Vector2(90, -220), Vector2(440, 30));
    engine::Image* back = PanelTemplates::AddBox(bar->transform(), "Background", Vector2(0, 0),
                                                 Vector2(440, 30), kPanelBlue, 12);
    back->setRaycastTarget(false);
    GameObject* fillArea =
        PanelTemplates::AddChild(bar->transform(), "Fill Area", Vector2(0, 0), Vector2(440, 30));
    // The fill is created with no size of its own: its extent comes from the slider, which
    // receives it as its fill rectangle below.
    engine::Image* fill =
        PanelTemplates::AddBox(fillArea->transform(), "Fill", Vector2(0, 0), Vector2(0, 0), kGreen, 12);
    fill->setRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->setFillRect(fill->rectTransform());
    // The bar only displays progress, so the player must not be able to drag it. With the
    // transition off, being disabled does not alter its look either.
    slider->setInteractable(false);
    slider->setTransition(engine::Selectable::Transition::None);
    menu->expSlider = slider;
    menu->expText = Value(t, "ExpText", Vector2(440, -220), Vector2(240, 40), 26, kGold);
}

}  // namespace

// Makes both scenes known by name and build index and stores the templates they use. It has to run
// before either scene is loaded. It only passes on functions, so no object of the scenes exists
// afterwards.
void ClassicMenuScene::Register() {
    engine::SceneManager::RegisterScene(kName, kBuildIndex, &ClassicMenuScene::Build);
    engine::SceneManager::RegisterScene(kLoadingName, kLoadingBuildIndex, &ClassicMenuScene::BuildLoading);
    engine::Resources::Register<engine::Template>(
        kEntryTemplate, std::make_shared<engine::Template>("AchievementEntry", &BuildEntryTemplate));
    PoppupController::RegisterTemplate();
}

// Puts the menu scene together. The order counts: the controller must exist before the pages go
// into its list, the list must be complete before pages are taken from it by index, and what
// should lie on top is added to the canvas later.
void ClassicMenuScene::Build() {
    GameObject* canvas = GameObject::Create("ClassicCanvas");
    PanelTemplates::BuildCanvas(*canvas);
    engine::Image* backdrop =
        PanelTemplates::AddChild(canvas->transform(), "Backdrop", Vector2(0, 0), Vector2(0, 0))
            ->AddComponent<engine::Image>();
    // The backdrop is created with no size and stretched to the canvas without insets, so it
    // covers the whole of it. It is added first, which puts it behind the pages.
    Stretch(backdrop->rectTransform());
    backdrop->setColor(Color(0.17f, 0.26f, 0.22f, 1));
    backdrop->setRaycastTarget(false);

    auto* mc = GameObject::Create("MenuController")->AddComponent<MenuController>();
    GameObject::Create("AchievementController")->AddComponent<AchievementController>();
    PoppupController::Ensure();

    // The order of this table has to match the menu constants of MenuController, since a page's
    // place in menus is its index. Two swapped rows would put one menu's content under the other's
    // title. The array has kMenuCount entries: a surplus row does not compile, but a missing one
    // leaves null names, which must not reach Page, as a string cannot be made from null.
    struct PageSpec {
        const char* name;
        const char* zh;
        const char* en;
    } pages[MenuController::kMenuCount] = {
        {"ChooseSideMenu", "选择阵营", "CHOOSE YOUR SIDE"},
        {"ChooseEnemyOrUpgradesMenu", "战斗还是升级?", "BATTLE OR UPGRADE?"},
        {"BattleMapMenu", "选择对手", "CHOOSE YOUR ENEMY"},
        {"UpgradesMenu", "升级部队", "UPGRADE YOUR TROOPS"},
        {"SelectLevelMenu", "选择任务", "CHOOSE A MISSION"},
        {"MainMenu", "主菜单", "MAIN MENU"},
        {"AchievementsMenu", "成就", "ACHIEVEMENTS"},
        {"ProfileMenu", "档案", "PROFILE"},
    };
    for (const PageSpec& p : pages) mc->menus.emplace_back(Page(canvas->transform(), p.name, p.zh, p.en));
    // From here on each page is looked up by its constant, so these calls do not depend on one
    // another's order. Those that also take the controller store widgets in its own fields.
    BuildChooseSide(mc->menus[MenuController::kChooseSide].get());
    BuildChooseEnemyOrUpgrades(mc->menus[MenuController::kChooseEnemyOrUpgrade].get());
    BuildBattleMap(mc->menus[MenuController::kBattleMap].get());
    BuildUpgrades(mc->menus[MenuController::kUpgrades].get(), *mc);
    BuildSelectLevel(mc->menus[MenuController::kSelectLevel].get());
    BuildMainMenu(mc->menus[MenuController::kMainMenu].get(), *mc);
    BuildAchievements(mc->menus[MenuController::kAchievements].get(), *mc);
    BuildProfile(mc->menus[MenuController::kProfile].get());
    // Added to the canvas after all pages, so the bar lies above them and remains usable on each
    // of them.
    BuildTopBar(canvas->transform(), *mc);
    // The daily reward and the prize wheel: buttons on the main menu, panels over everything.
    PluginMenuPanels::Build(canvas->transform(), mc->menus[MenuController::kMainMenu].get()->transform(),
                            *mc);
    // The scene opens on the main menu.
    mc->menus[MenuController::kMainMenu].get()->SetActive(true);
}

// Builds the loading screen, a scene of its own with no MenuController: just a backdrop, a title,
// and a bar which the Loading component is given to move.
void ClassicMenuScene::BuildLoading() {
    GameObject* canvas = GameObject::Create("LoadingCanvas");
    PanelTemplates::BuildCanvas(*canvas);
    engine::Image* backdrop =
        PanelTemplates::AddChild(canvas->transform(), "Backdrop", Vector2(0, 0), Vector2(0, 0))
            ->AddComponent<engine::Image>();
    Stretch(backdrop->rectTransform());
    backdrop->setColor(kDeepBlue);
    backdrop->setRaycastTarget(false);
    Label(canvas->transform(), "Title", Vector2(0, 60), Vector2(800, 70), "加载中...", "LOADING...", 48,
          kGold);
    GameObject* bar =
        PanelTemplates::AddChild(canvas->transform(), "LoadingSlider", Vector2(0, -40), Vector2(700, 36));
    engine::Image* back = PanelTemplates::AddBox(bar->transform(), "Background", Vector2(0, 0),
                                                 Vector2(700, 36), kPanelBlue, 14);
    back->setRaycastTarget(false);
    GameObject* fillArea =
        PanelTemplates::AddChild(bar->transform(), "Fill Area", Vector2(0, 0), Vector2(700, 36));
    engine::Image* fill =
        PanelTemplates::AddBox(fillArea->transform(), "Fill", Vector2(0, 0), Vector2(0, 0), kGreen, 14);
    fill->setRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->setFillRect(fill->rectTransform());
    slider->setInteractable(false);
    slider->setTransition(engine::Selectable::Transition::None);
    // Starts the bar empty, so that it does not show progress before any has been reported.
    slider->setValue(0);
    // Loading sits on an object outside the canvas and reaches the bar through loadingSlider
    // alone. The link is set after the component has been added, so its constructor cannot rely on
    // it.
    auto* loading = GameObject::Create("Loading")->AddComponent<Loading>();
    loading->loadingSlider = slider;
}

}  // namespace toyfront
