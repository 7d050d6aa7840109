/*
 * Builds the battle HUD in code and keeps it in step with the profile, the listed side and the
 * battle controller. BuildTemplate creates the widgets and stores references to them in the panel;
 * Init then wires clicks, takes the budget into cost and does the first refresh. UpdateInfo is the
 * central step: it looks the side up again, stores it in tempC and redraws points, cards and
 * buttons from it, so code that changes cost or the selected side has to call it afterwards.
 * Affordability checks read the same cost and tempC, and start presses are passed on to
 * BattleRecorder.
 */
#include "game/panels/GamePanel.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/CardStripHint.h"
#include "game/panels/GameScene.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageNameTable.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PausePanel.h"
#include "game/panels/RefusalNote.h"
#include "game/panels/SoldierEnitty.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/InterfaceArt.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// The table is a function-local static: it is read from disk on the first lookup and shared by
// later ones, so a change to the file is not noticed while the program runs.
const LanguageNameTable& UnitNames() {
    static const LanguageNameTable table = [] {
        LanguageNameTable t;
        std::string error;
        // A failed load is logged once, not at each lookup, because the table is returned and kept
        // either way.
        if (!LanguageNameTable::Load(LanguageNameTable::Directory() / GamePanel::kNameFile, t, error))
            engine::Log::Error("unit names: ", error, "; the battle HUD stays English");
        return t;
    }();
    return table;
}

// The suffix brings its own leading space, so 120 reads "120 PTS" in English.
std::string Points(int points) {
    return std::to_string(points) + AdShow::AdFanYi(" 分", " PTS");
}

// The side the list shows, or null (with the reason logged) when the profile cannot name one.
const Country* ListedSide() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return nullptr;
    // The index comes from the profile and may not fit the list of sides, so both ends are checked
    // before it is cast to an unsigned type; -1 would otherwise become a huge index.
    if (pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size())) {
        engine::Log::Error("GamePanel: no side ", pd->selectedCountry, " among ", pd->countrys.size());
        return nullptr;
    }
    // The pointer leads into the profile's own vector. It stops being valid if that vector is
    // reallocated, which is why UpdateInfo fetches it again instead of relying on the previous
    // one.
    return &pd->countrys[static_cast<std::size_t>(pd->selectedCountry)];
}

// Switches the whole object, children included, not just the component. A null component is
// skipped, so a layout without one of the buttons still works.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->setText(std::move(value));
}

// The card picture of a unit type: its avatar resource, or a code-drawn token when the content
// has none (a star for the hero card).
// The unit's portrait, dimmed while the remaining points cannot pay for it.
void ShowAvatar(engine::Image* icon, const std::string& path, bool hero, bool affordable) {
    if (!icon) return;
    // Both an empty path and a path that finds no sprite end at the code-drawn token below; the
    // early return keeps a found portrait from being replaced by it.
    if (engine::Sprite* sprite = path.empty() ? nullptr : engine::Resources::Find<engine::Sprite>(path)) {
        icon->setSprite(sprite);
        icon->setColor(affordable ? Color(1, 1, 1, 1) : Color(0.55f, 0.55f, 0.55f, 0.6f));
        return;
    }
    icon->setSprite(hero ? engine::SpriteFactory::Icon(engine::IconKind::Star, 96)
                         : engine::SpriteFactory::Circle(96));
}

// Answers false while the controller or its bot controller does not exist yet, and for a team
// outside the list, so the HUD can be refreshed before the battle is set up.
bool HasGroundUnits(int team) {
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController) return false;
    const auto& teams = gc->botController->teamsInfos;
    if (team < 0 || team >= static_cast<int>(teams.size())) return false;
    return !teams[static_cast<std::size_t>(team)].botsTanks.empty();
}

}  // namespace

std::string GamePanel::LanguageEnToCh(std::string_view name) {
    return UnitNames().LanguageEnToCh(name);
}

std::string GamePanel::FloatText(float value) {
    // These are handled first because to_chars would write its own lower-case "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // In fixed form the largest float takes 39 digits and the tiniest ones about 50 characters
    // with sign and leading zeros, so 64 is enough and the error code needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // A negative zero, for instance from 0 times a negative factor, would show a stray minus sign
    // on the card.
    return text == "-0" ? "0" : text;
}

void GamePanel::Init() {
    if (engine::Button* pause = pauseBtn.get()) {
        pause->onClick += [] {
            // Tested at each press, not when the button is wired, so a replacement set after Init
            // still takes effect.
            if (showPausePanel)
                showPausePanel();
            else
                UIManager::Instance().ShowPanel<PausePanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
    // These handlers add the click sound alone; the change of side is bound in BuildTemplate.
    // Binding OnArrowButtonClick here as well would move two sides per press.
    for (const auto& arrow : {prevBtn, nextBtn})
        if (engine::Button* b = arrow.get()) b->onClick += [] { PanelSound::Play(PanelSound::kButton); };
    if (engine::Button* start = startBattleBtn.get()) {
        // The handler holds a Ref instead of a bare this and checks it at each press, so a click
        // that comes after the panel is gone does nothing.
        engine::Ref<GamePanel> self(this);
        start->onClick += [self] {
            if (GamePanel* panel = self.get()) panel->OnStartBattleClick();
        };
    }

    PlayerData* pd = PlayerData::instance;
    // Without a profile the budget is 0, which leaves any unit type with a positive price
    // unaffordable.
    cost = pd ? pd->pointsToBots : 0;
    // Has to come before the campaign branch below, which reaches the joystick through it.
    gameScene = engine::Object::FindObjectOfType<GameScene>();

    // Campaign battles begin with list and joystick off; ShowSelectSoldier turns both on again. In
    // sandbox this branch is skipped and the list stays as the template built it.
    if (pd && pd->gameType == GameType::Deafult) {
        HideSelectSoldier();
        if (GameScene* scene = gameScene.get())
            if (GameObject* joy = scene->joy.get()) joy->SetActive(false);
    }
    // In a campaign HideSelectSoldier has already refreshed once; this call is the one sandbox
    // depends on for its first contents.
    UpdateInfo();
}

void GamePanel::ShowPanel() {
    gameObject()->SetActive(true);
}

// The callback is moved on to the base class, which decides when it runs; this method does not
// call it itself.
void GamePanel::HidePanel(std::function<void()> cellBack) {
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

void GamePanel::ShowSelectSoldier() {
    if (GameScene* scene = gameScene.get())
        if (GameObject* joy = scene->joy.get()) joy->SetActive(true);
    engine::Log::Info("显示列表");
    if (GameObject* view = selectSoldierView.get()) view->SetActive(true);
}

void GamePanel::HideSelectSoldier() {
    // The order below matters: the leftover points must be saved before cost is refilled, and the
    // refill must come before UpdateInfo, which compares card prices with cost.
    engine::Log::Info("隐藏列表");
    // Closed because the campaign battle started: the box keeps the points the army went in with
    // rather than the refilled budget.
    if (GameController* gc = GameController::instance; gc && gc->isStartBattle) pointsLeftAtStart = cost;
    if (GameObject* view = selectSoldierView.get()) view->SetActive(false);
    PlayerData* pd = PlayerData::instance;
    cost = pd ? pd->pointsToBots : 0;
    UpdateInfo();
    // Comes last on purpose: the refresh above may show the button again when the team already has
    // a ground unit.
    SetShown(startBattleBtn.get(), false);
}

void GamePanel::UpdateInfo() {
    // Written before the side is looked up, so the points stay current even if no side can be
    // listed. A negative pointsLeftAtStart means no saved value; 0 is a real one, an army that
    // spent everything.
    SetText(pointsCount, Points(pointsLeftAtStart >= 0 ? pointsLeftAtStart : cost));
    PlayerData* pd = PlayerData::instance;
    // Set to null when the lookup fails, which also makes CheckIsHaveMoneyToSeletItem refuse. The
    // early return then leaves cards and buttons as they were.
    tempC = ListedSide();
    if (!pd || !tempC) return;
    SetText(countryNameText, LanguageEnToCh(tempC->name));

    const int types = static_cast<int>(tempC->possibleVehicles.size());
    const int cards = static_cast<int>(elements.size());
    // Cards and unit types are matched by index. Unit types beyond the last card are not shown, so
    // a side with twelve types on ten cards loses the final two.
    for (int i = 0; i < cards; ++i) {
        SoldierEnitty* card = elements[static_cast<std::size_t>(i)].get();
        if (!card) continue;
        // A side with fewer unit types than the template has cards leaves the rest empty.
        card->gameObject()->SetActive(i < types);
        if (i >= types) continue;
        const VehicleInfo& v = tempC->possibleVehicles[static_cast<std::size_t>(i)];
        // The hero is recognised by position, not by a flag in the data: with ten cards it is unit
        // type 9. A side with nine types therefore shows no hero card.
        const bool hero = i == cards - 1;
        SetText(card->nameText,
                (hero ? AdShow::AdFanYi("英雄 ", "Hero ") : std::string()) + LanguageEnToCh(v.name));
        // Cards the remaining points cannot pay for look spent: a dimmed portrait, the cost in red.
        const bool affordable = v.pointsCost <= cost;
        ShowAvatar(card->avatarIcon.get(), v.avatarSprite, hero, affordable);
        SetText(card->costText, Points(v.pointsCost));
        if (engine::Text* price = card->costText.get())
            price->setColor(affordable ? Color(1, 0.9f, 0.4f, 1) : Color(1, 0.45f, 0.4f, 1));
        // A shown value is the start value times one plus the upgrade level: 80 at level 2 gives
        // 80 * 3 = "240", and 1.4 at level 1 gives "2.8". A missing start value counts as 0 and a
        // missing upgrade as level 0, so short lists are not read past their end.
        auto param = [&v](std::size_t index) {
            const float p = index < v.startParams.size() ? v.startParams[index] : 0.f;
            const int u = index < v.upgrades.size() ? v.upgrades[index] : 0;
            return FloatText(p * static_cast<float>(1 + u));
        };
        // The indices follow the order of startParams; 1 is not displayed. The value from index 2
        // lands beside the DAMAGE caption and the one from index 3 beside RELOAD, as BuildCard
        // lays the rows out.
        SetText(card->hpText, param(0));
        SetText(card->fillText, param(2));
        SetText(card->damageText, param(3));

        engine::Button* select = card->selectBtn.get();
        engine::Image* look = card->selectImg.get();
        // Compared with the full budget, not the remaining points: the card shows what the side
        // could ever afford; CheckIsHaveMoneyToSeletItem refuses what the remaining points do not cover.
        if (v.pointsCost > pd->pointsToBots) {
            // With a budget of 500 and 100 left, a price of 200 dims the portrait and turns the
            // cost red, yet the card can still be pressed; a price of 600 greys the card and locks
            // it.
            if (select) select->setInteractable(false);
            if (look) look->setColor(notInteractableColor);
        } else {
            if (select) select->setInteractable(true);
            // Just the locked grey is undone, so a card face that has been given another colour
            // keeps it through a refresh.
            if (look && look->color() == notInteractableColor) look->setColor(interactableColor);
        }
    }

    const bool sandbox = pd->gameType == GameType::Sandbox;
    int team = 0;
    if (sandbox) {
        GameController* gc = GameController::instance;
        // Placement point 0 belongs to team 0 and any other point to team 1, so the start button
        // looks at the units of the side now being placed.
        team = gc && gc->curSandboxPoint != 0 ? 1 : 0;
    }
    // Once the battle runs there is nothing left to start: a late refresh (the portraits drawn when
    // the first frame with a picture comes) must not bring the button back. A replay starts its
    // battle at the recorded step and ignores presses, so it never offers the button.
    const GameController* gc = GameController::instance;
    const bool playingBack = BattleRecorder::Current().playingBack();
    SetShown(startBattleBtn.get(), !(gc && gc->isStartBattle) && !playingBack && HasGroundUnits(team));
    SetShown(prevBtn.get(), sandbox);
    SetShown(nextBtn.get(), sandbox);
}

void GamePanel::SetHealthSliderValue(float healthTeam0, float healthTeam1) {
    // Without the clamp, -50 against 200 would give -50 / 150, a negative share; clamped it gives
    // 0. An ordinary 300 against 100 gives 0.75.
    const float a = std::max(healthTeam0, 0.f);
    const float b = std::max(healthTeam1, 0.f);
    // Before either team has a unit the share is undefined; the bar then sits in the middle.
    const float share = a + b > 0.f ? a / (a + b) : 0.5f;
    if (engine::Slider* slider = allHealthSlider.get()) slider->setValue(share);
}

// Reads the tempC left by the last UpdateInfo and answers false before the first one. The price is
// compared with the remaining points, and an exact match is enough: 50 points buy a unit that
// costs 50.
bool GamePanel::CheckIsHaveMoneyToSeletItem() const {
    if (selectedElementId < 0 || !tempC) return false;
    // A pick made on a side with more unit types than the one listed now names no unit type.
    if (selectedElementId >= static_cast<int>(tempC->possibleVehicles.size())) return false;
    return cost >= tempC->possibleVehicles[static_cast<std::size_t>(selectedElementId)].pointsCost;
}

std::string GamePanel::RefusalText(BattleLinks::Hud::Refusal why) {
    using R = BattleLinks::Hud::Refusal;
    // There is no default case, so compilers can warn when a new reason lacks a text; a value
    // outside the enum falls through to the empty string.
    switch (why) {
        case R::NoRoom:
            return AdShow::AdFanYi("这里没有空位", "No room here");
        case R::NoCardPicked:
            return AdShow::AdFanYi("先选一张兵种卡", "Pick a unit card first");
        case R::NotEnoughPoints:
            return AdShow::AdFanYi("点数不够", "Not enough points");
    }
    return {};
}

void GamePanel::ShowRefusal(BattleLinks::Hud::Refusal why, const engine::Vector2& screenPoint) {
    RefusalNote* note = refusalNote.get();
    if (!note) return;
    // From screen pixels to canvas units around the note's parent, a little above the finger.
    engine::Vector2 at(0, 0);
    // A note without a parent rectangle is still shown, at offset (0, 0), since there is nothing
    // to convert the touch against.
    auto* parent =
        engine::RectTransform::Of(note) ? engine::RectTransform::Of(note)->parentRectTransform() : nullptr;
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    // A missing canvas or a scale of zero counts as 1, which keeps the divisions below defined.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    if (parent) {
        // The touch is measured from the parent's centre in pixels, then divided by the canvas
        // scale. At scale 1.5, a touch 300 pixels right of and 150 above the centre becomes (200,
        // 100), and the lift of 56 makes it (200, 156).
        const engine::Rect r = parent->worldRect();
        at = engine::Vector2((screenPoint.x - (r.x + r.width / 2)) / scale,
                             (screenPoint.y - (r.y + r.height / 2)) / scale + 56.f);
        const engine::Rect local = parent->rect();
        // Keeps the 320 x 52 badge inside the parent: 170 is half its width plus 10, and 40 is
        // half its height plus 14. On a 1280-wide parent x stays within -470..470. std::clamp
        // needs low <= high, so the parent must be at least 340 wide and 80 high. Change these
        // numbers together with the badge size in BuildTemplate.
        at.x = std::clamp(at.x, -local.width / 2 + 170.f, local.width / 2 - 170.f);
        at.y = std::clamp(at.y, -local.height / 2 + 40.f, local.height / 2 - 40.f);
    }
    note->Show(RefusalText(why), at);
}

void GamePanel::OnStartBattleClick() {
    PlayerData* pd = PlayerData::instance;
    // Without a profile the press is treated as a campaign start.
    const GameType mode = pd ? pd->gameType : GameType::Deafult;
    engine::Log::Info("点击开始战争:", mode == GameType::Sandbox ? "Sandbox" : "Deafult");
    // The controller is required to exist but is not called here; the press goes through
    // BattleRecorder in both modes.
    GameController* gc = GameController::instance;
    if (!gc) {
        engine::Log::Warning("GamePanel: no battle controller to start the battle");
        return;
    }
    if (mode == GameType::Sandbox)
        BattleRecorder::SandboxStep();
    else
        BattleRecorder::Start();
}

void GamePanel::OnArrowButtonClick(int turn) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->countrys.empty()) return;
    const int sides = static_cast<int>(pd->countrys.size());
    // Stepping past either end jumps to the opposite one: with five sides, 4 + 1 gives 0 and 0 - 1
    // gives 4. This is no modulo, so it is exact for steps of one, while a larger step past the
    // end also lands on the first or last side.
    int side = pd->selectedCountry + turn;
    if (side > sides - 1) side = 0;
    if (side < 0) side = sides - 1;
    // The choice is stored in the profile, where ListedSide reads it back during the refresh.
    // selectedElementId is left alone, so it may exceed the new side's list;
    // CheckIsHaveMoneyToSeletItem guards against that.
    pd->selectedCountry = side;
    UpdateInfo();
}

// ---------------------------------------------------------------------------------------------
// The template: landscape on the 1280 x 720 reference. Top row: pause button, health bar with the
// side's name and arrows below it, points. Bottom: the card list (a horizontal scroll of ten
// cards) with the start button above its right end.

namespace {

const Color kPanelBlue(0.13f, 0.2f, 0.31f, 0.92f);
// Team 0's colour is the bar's moving fill and team 1's the background behind it, so the two
// always complement each other.
const Color kTeam0(0.25f, 0.6f, 0.95f, 1);
const Color kTeam1(0.9f, 0.32f, 0.28f, 1);
const Color kStartGreen(0.27f, 0.72f, 0.36f, 1);
// Also becomes the panel's interactableColor, so that unlocking a card brings back the face colour
// it was built with.
const Color kCardFace(0.93f, 0.9f, 0.8f, 1);
const Color kInk(0.16f, 0.16f, 0.18f, 1);
// Ten cards are wider than the strip: it scrolls, and its arrows say so.
constexpr float kCardWidth = 150, kCardPitch = 160;

// Pins a control laid out from the frame's centre (position in reference units) to the point of
// the frame at anchor (0..1 on each axis), keeping where it sits on the 1280 x 720 reference. A
// control pinned to an edge moves with that edge when the safe-area inset narrows the frame.
engine::RectTransform* Pin(GameObject* go, Vector2 anchor) {
    auto* rt = engine::RectTransform::Require(go);
    // Read before the anchors move, because both values are relative to the anchors and may mean
    // something else afterwards.
    const Vector2 size = rt->sizeDelta(), position = rt->anchoredPosition();
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setSizeDelta(size);
    // Adds the distance from the anchor point to the centre. The pause button at (-580, 310),
    // pinned to the top left (0, 1), gets (-580 + 640, 310 - 360) = (60, -50): 60 right of the
    // corner and 50 below it.
    rt->setAnchoredPosition(position + Vector2((0.5f - anchor.x) * PanelTemplates::kReferenceWidth,
                                               (0.5f - anchor.y) * PanelTemplates::kReferenceHeight));
    return rt;
}

// Positions below are from the frame's centre.
engine::RectTransform* AnchorTop(GameObject* go) {
    return Pin(go, {0.5f, 1});
}
engine::RectTransform* AnchorTopLeft(GameObject* go) {
    return Pin(go, {0, 1});
}
engine::RectTransform* AnchorTopRight(GameObject* go) {
    return Pin(go, {1, 1});
}
engine::RectTransform* AnchorBottomRight(GameObject* go) {
    return Pin(go, {1, 0});
}
// Along the whole bottom edge, keeping the side margins: the strip narrows with the inset.
engine::RectTransform* StretchAlongBottom(GameObject* go) {
    auto* rt = engine::RectTransform::Require(go);
    const Vector2 size = rt->sizeDelta(), position = rt->anchoredPosition();
    // With the anchors at both sides, the width in sizeDelta is added to the parent's width. A
    // strip of 1240 has a margin of (1280 - 1240) / 2 = 20, so -40 keeps 20 free on either side at
    // any frame width. Its y of -248 becomes 112 above the bottom edge.
    const float margin = (PanelTemplates::kReferenceWidth - size.x) / 2;
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 0});
    rt->setSizeDelta({-2 * margin, size.y});
    rt->setAnchoredPosition({position.x, position.y + PanelTemplates::kReferenceHeight / 2});
    return rt;
}

engine::Text* AddValue(engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                       int fontSize, Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject* go = PanelTemplates::AddChild(parent, name, position, size);
    auto* text = go->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(alignment);
    text->setColor(color);
    // Text is decoration here: left as a raycast target, it could catch taps meant for the button
    // or the battlefield under it.
    text->setRaycastTarget(false);
    return text;
}

engine::Image* AddIcon(engine::Transform* parent, engine::IconKind kind, Vector2 size) {
    auto* icon = PanelTemplates::AddChild(parent, "Icon", Vector2(0, 0), size)->AddComponent<engine::Image>();
    // The sprite is generated from the width alone, so icons are expected to be square.
    icon->setSprite(engine::SpriteFactory::Icon(kind, static_cast<int>(size.x)));
    icon->setRaycastTarget(false);
    return icon;
}

SoldierEnitty* BuildCard(engine::Transform* parent, int id, Vector2 position) {
    engine::Button* face = PanelTemplates::AddButton(parent, "Card" + std::to_string(id), position,
                                                     Vector2(kCardWidth, 190), kCardFace);
    engine::Transform* t = face->transform();
    auto* card = face->gameObject()->AddComponent<SoldierEnitty>();
    // The id equals the card's index in elements, and therefore the index of the unit type it
    // shows.
    card->id = id;
    card->selectBtn = face;
    card->selectImg = face->gameObject()->GetComponent<engine::Image>();

    // Reaches 4 units past the 150 x 190 card on each side, so it shows around the face as a
    // border.
    engine::Image* mark = PanelTemplates::AddBox(t, "Picked", Vector2(0, 0), Vector2(kCardWidth + 8, 198),
                                                 Color(1, 0.82f, 0.2f, 1), 20);
    mark->setSprite(engine::SpriteFactory::RoundedRect(20, 5));
    mark->setRaycastTarget(false);
    // No card is picked at first, in line with selectedElementId starting at -1.
    mark->gameObject()->SetActive(false);
    card->selectedMark = mark->gameObject();

    auto* avatar =
        PanelTemplates::AddChild(t, "Avatar", Vector2(0, 58), Vector2(68, 68))->AddComponent<engine::Image>();
    // The last card is tinted gold and the others green, matching the hero position in UpdateInfo.
    // The tint colours the code-drawn token; a real portrait gets its own colour in ShowAvatar.
    avatar->setColor(id == GamePanel::kCardCount - 1 ? Color(0.95f, 0.7f, 0.15f, 1)
                                                     : Color(0.45f, 0.55f, 0.35f, 1));
    avatar->setPreserveAspect(true);
    avatar->setRaycastTarget(false);
    card->avatarIcon = avatar;

    card->nameText = AddValue(t, "Name", Vector2(0, 12), Vector2(144, 26), 17, kInk);
    // Each row points at the member of the card that its value text is stored in, so one loop
    // builds all three. A new row needs a slot here and a matching SetText in UpdateInfo.
    const struct {
        const char* name;
        const char* chinese;
        const char* english;
        float y;
        engine::Ref<engine::Text>* slot;
    } rows[] = {
        {"Hp", "血量", "HEALTH", -14, &card->hpText},
        {"Fill", "伤害", "DAMAGE", -36, &card->fillText},
        {"Damage", "装填", "RELOAD", -58, &card->damageText},
    };
    for (const auto& row : rows) {
        // Caption and value share a row without overlapping: the caption covers x from -70 to 6,
        // the value from 6 to 70. Rows are 22 high and 22 apart, so they just touch.
        engine::Text* label =
            PanelTemplates::AddLabel(t, std::string(row.name) + "Label", Vector2(-32, row.y), Vector2(76, 22),
                                     row.chinese, row.english, 13, kInk);
        label->setAlignment(engine::TextAnchor::MiddleLeft);
        *row.slot = AddValue(t, row.name, Vector2(38, row.y), Vector2(64, 22), 15, kInk,
                             engine::TextAnchor::MiddleRight);
    }
    // Fills the space left under the rows: centred at -82 and 26 high, it runs from -69, where the
    // last row ends, to -95, the card's lower edge.
    engine::Image* price =
        PanelTemplates::AddBox(t, "Price", Vector2(0, -82), Vector2(kCardWidth - 12, 26), kPanelBlue, 10);
    InterfaceArt::Apply(price, "badge");
    price->setRaycastTarget(false);
    card->costText = AddValue(price->transform(), "Cost", Vector2(0, 0), Vector2(kCardWidth - 16, 24), 16,
                              Color(1, 0.9f, 0.4f, 1));
    return card;
}

}  // namespace

void GamePanel::BuildTemplate(GameObject& root) {
    auto* panel = root.AddComponent<GamePanel>();
    panel->interactableColor = kCardFace;
    // The frame is fully transparent. The lookup that follows relies on BuildPanelFrame making the
    // backdrop the root's first child.
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel, Color(0, 0, 0, 0))->transform();
    // The HUD lies over the battlefield: taps between its widgets must reach the spawn zone.
    if (auto* backdrop = root.transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>())
        backdrop->setRaycastTarget(false);

    // Pause, top left.
    engine::Button* pause =
        PanelTemplates::AddButton(form, "PauseBtn", Vector2(-580, 310), Vector2(72, 72), kPanelBlue);
    AnchorTopLeft(pause->gameObject());
    // The result of Apply chooses between the picture set and the plain look with a code-drawn
    // icon, so the HUD remains usable without the art.
    if (InterfaceArt::Apply(pause->gameObject()->GetComponent<engine::Image>(), "button_blue"))
        InterfaceArt::Apply(AddIcon(pause->transform(), engine::IconKind::Pause, Vector2(40, 40)), "pause");
    else
        AddIcon(pause->transform(), engine::IconKind::Pause, Vector2(40, 40));
    panel->pauseBtn = pause;

    // Points, top right.
    engine::Image* points =
        PanelTemplates::AddBox(form, "Points", Vector2(540, 310), Vector2(170, 64), kPanelBlue, 18);
    AnchorTopRight(points->gameObject());
    points->setRaycastTarget(false);
    const bool pointsArt = InterfaceArt::Apply(points, "badge");
    if (pointsArt) {
        // The army's points: a toy soldier's helmet beside the figure.
        auto* helmet =
            PanelTemplates::AddChild(points->transform(), "PointsIcon", Vector2(-70, 0), Vector2(44, 44))
                ->AddComponent<engine::Image>();
        InterfaceArt::Apply(helmet, "soldier");
        helmet->setRaycastTarget(false);
    }
    // With the helmet, the figure moves right by 20 and narrows to 130, covering x from -45 to 85;
    // the helmet ends at -48, so they do not overlap.
    panel->pointsCount = AddValue(points->transform(), "PointsCount", Vector2(pointsArt ? 20 : 0, 0),
                                  Vector2(pointsArt ? 130 : 164, 60), 30, Color(1, 0.9f, 0.4f, 1));

    // Health bar, top centre: team 0's share in blue over team 1's red.
    GameObject* bar = PanelTemplates::AddChild(form, "AllHealthSlider", Vector2(0, 320), Vector2(480, 30));
    AnchorTop(bar);
    engine::Image* back =
        PanelTemplates::AddBox(bar->transform(), "Background", Vector2(0, 0), Vector2(480, 30), kTeam1, 12);
    back->setRaycastTarget(false);
    GameObject* fillArea =
        PanelTemplates::AddChild(bar->transform(), "Fill Area", Vector2(0, 0), Vector2(480, 30));
    // Created with no size of its own: it is handed to the slider as the fill rectangle, and the
    // slider's value decides how much of the red background it covers.
    engine::Image* fill =
        PanelTemplates::AddBox(fillArea->transform(), "Fill", Vector2(0, 0), Vector2(0, 0), kTeam0, 12);
    fill->setRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->setFillRect(fill->rectTransform());
    // The bar is a display, so it takes no input, and without a transition that state does not
    // alter its colours.
    slider->setInteractable(false);
    slider->setTransition(engine::Selectable::Transition::None);
    // The same even split that SetHealthSliderValue gives while neither team has health.
    slider->setValue(0.5f);
    panel->allHealthSlider = slider;
    engine::Image* split = PanelTemplates::AddBox(bar->transform(), "Frame", Vector2(0, 0), Vector2(486, 36),
                                                  Color(1, 1, 1, 0.9f), 14);
    split->setSprite(engine::SpriteFactory::RoundedRect(14, 3));
    split->setRaycastTarget(false);

    // The listed side's name with the arrows either side, below the bar.
    engine::Image* nameBox =
        PanelTemplates::AddBox(form, "Country", Vector2(0, 268), Vector2(300, 46), kPanelBlue, 14);
    AnchorTop(nameBox->gameObject());
    nameBox->setRaycastTarget(false);
    InterfaceArt::Apply(nameBox, "ribbon");
    panel->countryNameText =
        AddValue(nameBox->transform(), "CountryName", Vector2(0, 0), Vector2(290, 44), 26, Color::white());
    engine::Ref<GamePanel> self(panel);
    const struct {
        const char* name;
        float x;
        engine::IconKind icon;
        int turn;
        engine::Ref<engine::Button>* slot;
    } arrows[] = {
        {"PrevBtn", -190, engine::IconKind::ArrowLeft, -1, &panel->prevBtn},
        {"NextBtn", 190, engine::IconKind::ArrowRight, 1, &panel->nextBtn},
    };
    for (const auto& a : arrows) {
        engine::Button* b =
            PanelTemplates::AddButton(form, a.name, Vector2(a.x, 268), Vector2(56, 46), kPanelBlue);
        AnchorTop(b->gameObject());
        if (InterfaceArt::Apply(b->gameObject()->GetComponent<engine::Image>(), "button_orange"))
            InterfaceArt::Apply(AddIcon(b->transform(), a.icon, Vector2(30, 30)),
                                a.turn < 0 ? "back" : "next");
        else
            AddIcon(b->transform(), a.icon, Vector2(32, 32));
        // Copied so the handler owns its number: the arrows table is local and no longer exists
        // when a press arrives.
        const int turn = a.turn;
        b->onClick += [self, turn] {
            if (GamePanel* p = self.get()) p->OnArrowButtonClick(turn);
        };
        *a.slot = b;
    }

    // The unit list along the bottom edge.
    GameObject* view =
        PanelTemplates::AddChild(form, "SelectSoldierView", Vector2(0, -248), Vector2(1240, 214));
    // Turns the fixed layout into one tied to the bottom edge; the viewport inside is then
    // anchored to all four sides and follows it.
    StretchAlongBottom(view);
    panel->selectSoldierView = view;
    engine::Image* viewport = PanelTemplates::AddBox(view->transform(), "Viewport", Vector2(0, 0),
                                                     Vector2(1240, 214), kPanelBlue, 20);
    {
        // The viewport fills the strip, so it narrows with it.
        auto* vr = viewport->rectTransform();
        vr->setAnchorMin({0, 0});
        vr->setAnchorMax({1, 1});
        vr->setSizeDelta({0, 0});
        vr->setAnchoredPosition({0, 0});
    }
    InterfaceArt::Apply(viewport, "panel", Color(1, 1, 1, 0.94f));
    // Cuts off the cards that lie outside the viewport, since the content is wider than the strip.
    viewport->gameObject()->AddComponent<engine::Mask>();
    // Ten pitches of 160 plus 12 make 1612, which leaves 372 units to scroll in the full 1240-wide
    // strip.
    const float contentWidth = 12 + kCardCount * kCardPitch;
    GameObject* content =
        PanelTemplates::AddChild(viewport->transform(), "Content", Vector2(0, 0), Vector2(contentWidth, 214));
    auto* contentRect = engine::RectTransform::Require(content);
    // Anchor and pivot both sit at the left middle, so position 0 shows the first card whatever
    // the strip's width. A centred content would start in the middle of the list.
    contentRect->setAnchorMin({0, 0.5f});
    contentRect->setAnchorMax({0, 0.5f});
    contentRect->setPivot({0, 0.5f});
    contentRect->setAnchoredPosition({0, 0});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->setContent(contentRect);
    scroll->setHorizontal(true);
    scroll->setVertical(false);
    scroll->setMovementType(engine::ScrollRect::MovementType::Clamped);
    // Card positions count from the content's centre: card 0 is at -806 + 86 = -720 and card 9 at
    // 720. With a half width of 75, that leaves 11 units free at both ends and 10 between cards.
    for (int i = 0; i < kCardCount; ++i)
        panel->elements.push_back(
            BuildCard(content->transform(), i, Vector2(-contentWidth / 2 + 86 + kCardPitch * i, 0)));
    // The arrows at the strip's ends, shown only while cards lie beyond that end.
    auto* hint = view->AddComponent<CardStripHint>();
    hint->scroll = scroll;
    hint->step = kCardPitch;
    for (int side = -1; side <= 1; side += 2) {
        // The arrows are children of the view, not of the masked viewport, so the mask does not
        // cut them and they do not scroll with the cards.
        engine::Button* arrow =
            PanelTemplates::AddButton(view->transform(), side < 0 ? "StripLeft" : "StripRight",
                                      Vector2(side * 640.f, 0), Vector2(52, 96), kPanelBlue);
        auto* ar = arrow->rectTransform();
        ar->setAnchorMin({side < 0 ? 0.f : 1.f, 0.5f});
        ar->setAnchorMax({side < 0 ? 0.f : 1.f, 0.5f});
        // Replaces the position given at creation: the centre sits 6 units inside the strip's end.
        // With a half width of 26 the arrow sticks out by 20, which uses up the strip's side
        // margin exactly.
        ar->setAnchoredPosition({-side * 6.f, 0});
        if (InterfaceArt::Apply(arrow->gameObject()->GetComponent<engine::Image>(), "button_orange"))
            InterfaceArt::Apply(AddIcon(arrow->transform(), engine::IconKind::ArrowLeft, Vector2(34, 34)),
                                side < 0 ? "back" : "next");
        else
            AddIcon(arrow->transform(), side < 0 ? engine::IconKind::ArrowLeft : engine::IconKind::ArrowRight,
                    Vector2(34, 34));
        (side < 0 ? hint->left : hint->right) = arrow;
        // Hidden until the hint finds cards beyond this end.
        arrow->gameObject()->SetActive(false);
    }

    // Start, above the right end of the list.
    engine::Button* start =
        PanelTemplates::AddButton(form, "StartBattleBtn", Vector2(500, -98), Vector2(220, 72), kStartGreen);
    // From the corner the position is (-140, 262), so the button's lower edge is at 226, just
    // above the strip's top at 219.
    AnchorBottomRight(start->gameObject());
    InterfaceArt::Apply(start->gameObject()->GetComponent<engine::Image>(), "button_green");
    PanelTemplates::AddLabel(start->transform(), "Label", Vector2(0, 0), Vector2(200, 64), "开始战斗",
                             "START", 32);
    panel->startBattleBtn = start;

    // Why a tap placed nothing: a dark badge with a red line, over the field where the finger was.
    GameObject* noteGo = PanelTemplates::AddChild(form, "RefusalNote", Vector2(0, 0), Vector2(320, 52));
    noteGo->AddComponent<engine::CanvasGroup>();
    auto* note = noteGo->AddComponent<RefusalNote>();
    engine::Image* noteBack = PanelTemplates::AddBox(noteGo->transform(), "Back", Vector2(0, 0),
                                                     Vector2(320, 52), Color(0.1f, 0.08f, 0.08f, 0.88f), 16);
    InterfaceArt::Apply(noteBack, "panel_dark");
    noteBack->setRaycastTarget(false);
    note->text =
        AddValue(noteGo->transform(), "Why", Vector2(0, 0), Vector2(300, 48), 24, Color(1, 0.45f, 0.38f, 1));
    // Hides the badge and its text but leaves the note's own object active. The loop has to follow
    // the creation of both children, or a later one would be visible from the start.
    for (int i = 0; i < noteGo->transform()->childCount(); ++i)
        noteGo->transform()->GetChild(i)->gameObject()->SetActive(false);
    panel->refusalNote = note;
}

}  // namespace toyfront
