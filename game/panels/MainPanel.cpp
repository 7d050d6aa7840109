/*
 * Builds the home screen and connects it to the stamina store, the saved settings and the host.
 * BuildTemplate creates the widgets and stores references to them in the panel's fields; Init then
 * reads those fields to attach listeners and fill in the first values, so the fields have to be
 * set before it runs. From then on Update ticks the stamina every frame, while taps lead to other
 * panels, to a scene load or to host calls. Host answers may come late, so their callbacks hold a
 * Ref to the panel and test it before touching any widget.
 */
#include "game/panels/MainPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/AdShowIcon.h"
#include "game/hostshell/ChannelObj.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/BrawnPanel.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/LoadScene.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SettingPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;
using L = MenuLayout;

namespace {

void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (engine::Button* button = b.get()) button->gameObject()->SetActive(shown);
}

// A button that opens the panel registered under key, or is hidden while there is none.
void OpenByKey(const engine::Ref<engine::Button>& b, const char* key) {
    // The template check is made once, while the button is being wired, so a panel has to be
    // registered before Init runs for its button to stay visible. A button hidden here gets no
    // listener either.
    engine::Button* button = b.get();
    if (!button) return;
    if (!UIManager::HasTemplate(key)) {
        button->gameObject()->SetActive(false);
        return;
    }
    // The listener outlives this call, so it captures its own std::string copy and does not depend
    // on how long the caller's pointer stays valid.
    const std::string k = key;
    button->onClick += [k] {
        UIManager::Instance().ShowPanel(k);
        PanelSound::Play(PanelSound::kButton);
    };
}

// The typed counterpart of OpenByKey. It makes no template check and never hides the button, so it
// suits panels whose type is known here and whose template is expected to exist.
template <class T>
void Open(const engine::Ref<engine::Button>& b) {
    if (engine::Button* button = b.get())
        button->onClick += [] {
            UIManager::Instance().ShowPanel<T>();
            PanelSound::Play(PanelSound::kButton);
        };
}

}  // namespace

// Only a stored 1 counts as unlocked. The key is spelled out here and again in OnSandbox, and it
// is also the value of the sandBoxMode field that Init writes through; all three must stay the
// same or an unlock would be stored under one key and looked up under another.
bool MainPanel::sandboxUnlocked() {
    return engine::Settings::GetInt("SandBoxModeUnlock") == 1;
}

void MainPanel::Init() {
    BrawnManager& store = BrawnManager::Instance();
    // firstPlayGame and sandBoxMode hold the names of settings, not flags. On the first start
    // stamina is filled to its maximum, the refill clock is stamped with the current time and the
    // sandbox is stored as locked. The marker is then set to 1 so that later starts skip this
    // block; without it every start would refill the stamina and lock the sandbox again.
    if (engine::Settings::GetInt(firstPlayGame) == 0) {
        store.setBrawns(store.BrawnsMax);
        store.setGetBrawnsTime(BrawnManager::FormatStamp(store.Now()));
        store.setLevels(1);
        engine::Settings::SetInt(firstPlayGame, 1);
        engine::Settings::SetInt(sandBoxMode, 0);
        engine::Settings::Save();
    }

    // The listeners and callbacks below can run after this panel has been destroyed. Each one that
    // needs the panel captures this Ref and does nothing when it has become null.
    engine::Ref<MainPanel> self(this);
    // BuildTemplate leaves both buttons inactive, so they stay hidden until this callback reports
    // which pages the channel offers.
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 MainPanel* p = self.get();
                                 if (!p) return;
                                 SetShown(p->moveBtn, channel.moreGames());
                                 SetShown(p->privacyBtn, channel.ysclBtn());
                             }));

    // The campaign button and the soldier upgrade button lead to the same panel; nothing passed
    // here tells it which one was tapped.
    Open<SelectSoldierPanel>(playModeOneBtn);
    Open<SelectSoldierPanel>(shopBtn);
    Open<SettingPanel>(settingBtn);
    Open<BrawnPanel>(brawnBtn);
    // These panels are named by string, so this code needs none of their headers and a button
    // without a registered template simply disappears.
    OpenByKey(coinsBtn, "GetCoinsPanel");
    OpenByKey(signBtn, "SignPanel");
    OpenByKey(turnBtn, "TurnPanel");
    OpenByKey(packBtn, "PackPanel");
    OpenByKey(girdBtn, "GirdPanel");
    OpenByKey(skinBtn, "SkinShopPanel");
    OpenByKey(luckyBtn, "FDYPanel");
    // No sound is played in this listener, because OnSandbox plays it itself, and only when a
    // battle really starts.
    if (engine::Button* b = playModeTwoBtn.get())
        b->onClick += [self] {
            if (MainPanel* p = self.get()) p->OnSandbox();
        };
    if (engine::Button* b = privacyBtn.get())
        b->onClick += [] {
            AdShow::AdYscl();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = moveBtn.get())
        b->onClick += [] {
            AdShow::AdMore();
            PanelSound::Play(PanelSound::kButton);
        };

    // Listeners only react to taps, so the first figures and the lock icon have to be set here.
    // The flag is inverted because SetSandboxLock takes "locked": a stored 1 hides the icon.
    ChangeCoins();
    ChangeBrawn();
    SetSandboxLock(!sandboxUnlocked());
}

void MainPanel::ShowPanel() {
    gameObject()->SetActive(true);
    AdShow::AdHome();
}

// This class never calls cellBack itself; it is moved on to the base exit, which takes charge of
// it.
void MainPanel::HidePanel(std::function<void()> cellBack) {
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

void MainPanel::Update() {
    GetBrawn();
}

// Coins are not polled: Update refreshes stamina only, so code that changes the balance while this
// panel is open has to call this for the new figure to appear.
void MainPanel::ChangeCoins() {
    if (engine::Text* t = coins.get()) t->setText(std::to_string(BrawnManager::Instance().Coins()));
}

void MainPanel::ChangeBrawn() {
    BrawnManager& store = BrawnManager::Instance();
    // The count is read once so that the figure and the timer's visibility agree. If the maximum
    // were 10, a count of 7 would show "7/10" with the timer, and 10 would hide the timer. A count
    // above the maximum, such as "12/10", is displayed as it is and hides the timer too.
    const int now = store.Brawns();
    if (engine::Text* t = brawns.get())
        t->setText(std::to_string(now) + "/" + std::to_string(store.BrawnsMax));
    if (engine::Text* t = brawnsTime.get()) t->gameObject()->SetActive(now < store.BrawnsMax);
}

// The timer text is rewritten every frame, even while its object is inactive, so it is current
// whenever it reappears. The count is redrawn only when the tick credited something; that same
// redraw hides the timer once the maximum is reached.
void MainPanel::GetBrawn() {
    const BrawnManager::Regeneration r = BrawnManager::Instance().TickRegeneration();
    timeSpan = r.span;
    if (engine::Text* t = brawnsTime.get()) t->setText(BrawnManager::FormatTimer(r.span));
    if (r.credited > 0) ChangeBrawn();
}

// The lock is found by its position among the button's children, not by its name. The count test
// keeps GetChild(1) from being asked for a child that does not exist when a button has only its
// label.
void MainPanel::SetSandboxLock(bool locked) {
    engine::Button* b = playModeTwoBtn.get();
    if (b && b->transform()->childCount() > 1) b->transform()->GetChild(1)->gameObject()->SetActive(locked);
}

// Stamina is spent first, and a refusal ends the call with no mode set, no scene load and no
// sound. The mode id is written before the scene load is requested, so it is already in place when
// the next scene starts.
void MainPanel::OnSandbox() {
    if (sandboxUnlocked()) {
        if (!BrawnManager::Instance().SpendBrawnToPlay()) return;
        BrawnManager::Instance().tempModeId = 2;
        engine::SceneManager::LoadScene(LoadScene::kName);
        PanelSound::Play(PanelSound::kButton);
        return;
    }
    // This path spends no stamina and starts no battle: after a successful unlock the player has
    // to tap the button again to play.
    engine::Ref<MainPanel> self(this);
    ClientIdeSystem::Control("ADShowVideo", kUnlockSandboxTag, true, VideoCallback([self](bool watched) {
                                 if (!watched) {
                                     AdShow::AdAlert("解锁沙盒模式失败!", "Failed to unlock sandbox mode!");
                                     return;
                                 }
                                 // The unlock is stored and saved before the panel is looked at,
                                 // so a player who watched the video keeps the reward even if the
                                 // panel is gone by then. Only the icon update depends on the
                                 // panel.
                                 engine::Settings::SetInt("SandBoxModeUnlock", 1);
                                 engine::Settings::Save();
                                 if (MainPanel* p = self.get()) p->SetSandboxLock(false);
                                 AdShow::AdAlert("恭喜成功解锁沙盒模式!",
                                                 "Congratulations on successfully unlocking sandbox mode!");
                             }));
}

// Landscape at 1280 x 720: the purses along the top left, settings and the host pages top right,
// reward tiles down both sides, and the two big ways into battle in the middle.
void MainPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<MainPanel>();
    engine::Transform* form =
        PanelTemplates::BuildPanelFrame(root, *panel, Color(0.2f, 0.36f, 0.3f, 1))->transform();
    // A soft field under everything: the home screen is a toy battlefield seen from above.
    engine::Image* field = PanelTemplates::AddBox(form, "Field", Vector2(0, -40), Vector2(1000, 420),
                                                  Color(0.27f, 0.45f, 0.33f, 1), 60);
    // The field covers the middle of the screen and is mere decoration, so it must not catch taps.
    field->setRaycastTarget(false);

    // Purses, top left.
    struct Purse {
        const char* name;
        float x;
        engine::IconKind icon;
        Color tint;
        // The rows hold the addresses of the panel's own Ref fields, which lets one loop build
        // both purses and store each widget where Init and the refresh methods expect it.
        engine::Ref<engine::Text>* value;
        engine::Ref<engine::Button>* plus;
    } purses[] = {{"Coins", 150, engine::IconKind::Coin, L::kGold, &panel->coins, &panel->coinsBtn},
                  {"Brawns", 420, engine::IconKind::Heart, Color(0.95f, 0.35f, 0.38f, 1), &panel->brawns,
                   &panel->brawnBtn}};
    for (const Purse& p : purses) {
        engine::Image* box =
            PanelTemplates::AddBox(form, p.name, Vector2(0, 0), Vector2(230, 62), L::kPanelBlue, 18);
        // Boxes are created at the origin and placed by Pin, which measures from the corner. The
        // purses sit at 150 and 420, 270 apart, so with a width of 230 there is a gap of 40
        // between them.
        L::Pin(box->gameObject(), L::kTopLeft, Vector2(p.x, -52));
        box->setRaycastTarget(false);
        L::AddIcon(box->transform(), p.icon, Vector2(-86, 0), Vector2(44, 44), p.tint);
        *p.value =
            L::AddValue(box->transform(), std::string(p.name) + "Text", Vector2(-6, 0), Vector2(120, 56), 30);
        engine::Button* plus = PanelTemplates::AddButton(box->transform(), std::string(p.name) + "Btn",
                                                         Vector2(88, 0), Vector2(46, 46), L::kGreen);
        L::AddIcon(plus->transform(), engine::IconKind::Plus, Vector2(0, 0), Vector2(28, 28));
        *p.plus = plus;
    }
    panel->brawnsTime =
        L::AddValue(form, "BrawnsTime", Vector2(0, 0), Vector2(160, 30), 22, Color(1, 1, 1, 0.9f));
    L::Pin(panel->brawnsTime.get()->gameObject(), L::kTopLeft, Vector2(405, -100));

    // Settings and the host's pages, top right.
    struct Corner {
        const char* name;
        float x;
        engine::IconKind icon;
        engine::Ref<engine::Button>* slot;
    } corners[] = {{"SettingBtn", -60, engine::IconKind::Gear, &panel->settingBtn},
                   {"PrivacyBtn", -146, engine::IconKind::Check, &panel->privacyBtn},
                   {"MoveBtn", -232, engine::IconKind::Star, &panel->moveBtn}};
    // Each button is 86 further left than the one before: 72 of width and a gap of 14. The advert
    // icon below continues the row at -232 - 86 = -318, so a change of step has to be made there
    // too.
    for (const Corner& c : corners) {
        engine::Button* b =
            PanelTemplates::AddButton(form, c.name, Vector2(0, 0), Vector2(72, 72), L::kPanelBlue);
        L::Pin(b->gameObject(), L::kTopRight, Vector2(c.x, -52));
        L::AddIcon(b->transform(), c.icon, Vector2(0, 0), Vector2(42, 42));
        *c.slot = b;
    }
    // Hidden until the channel says the host has these pages.
    panel->privacyBtn.get()->gameObject()->SetActive(false);
    panel->moveBtn.get()->gameObject()->SetActive(false);
    // The host's advert icon: shown on channels that carry advert icons.
    engine::Button* adIcon =
        PanelTemplates::AddButton(form, "AdIcon", Vector2(0, 0), Vector2(72, 72), L::kOrange);
    L::Pin(adIcon->gameObject(), L::kTopRight, Vector2(-318, -52));
    PanelTemplates::AddLabel(adIcon->transform(), "Label", Vector2(0, 0), Vector2(68, 40), "广告", "AD", 24);
    adIcon->gameObject()->AddComponent<AdShowIcon>();
    // This listener is attached here because the panel keeps no field for the button, so Init
    // could not reach it.
    adIcon->onClick += [] { AdShow::AdMore(); };

    // Reward tiles: sign-in, turntable and nine-box on the left; pack, skins and lucky bag on the right.
    struct Tile {
        const char* name;
        Vector2 anchor;
        Vector2 at;
        Color color;
        engine::IconKind icon;
        const char* zh;
        const char* en;
        engine::Ref<engine::Button>* slot;
    } tiles[] = {
        {"SignBtn",
         L::kLeft,
         {80, 150},
         L::kSky,
         engine::IconKind::Check,
         "签到",
         "Sign in",
         &panel->signBtn},
        {"TurnBtn", L::kLeft, {80, 20}, L::kOrange, engine::IconKind::Star, "转盘", "Wheel", &panel->turnBtn},
        {"GirdBtn",
         L::kLeft,
         {80, -110},
         L::kGreen,
         engine::IconKind::Plus,
         "九宫格",
         "Nine box",
         &panel->girdBtn},
        {"PackBtn", L::kRight, {-80, 150}, L::kRed, engine::IconKind::Heart, "礼包", "Pack", &panel->packBtn},
        {"SkinBtn", L::kRight, {-80, 20}, L::kSky, engine::IconKind::Star, "皮肤", "Skins", &panel->skinBtn},
        {"LuckyBtn",
         L::kRight,
         {-80, -110},
         L::kOrange,
         engine::IconKind::Coin,
         "福袋",
         "Lucky bag",
         &panel->luckyBtn},
    };
    // Tiles in a column are 130 apart (150, 20, -110) and 116 high, which leaves 14 between them.
    for (const Tile& t : tiles) {
        engine::Button* b =
            L::AddTileButton(form, t.name, Vector2(0, 0), Vector2(116, 116), t.color, t.icon, t.zh, t.en);
        L::Pin(b->gameObject(), t.anchor, t.at);
        *t.slot = b;
    }

    // Title and the two ways into battle, in the middle.
    PanelTemplates::AddLabel(form, "Title", Vector2(0, 140), Vector2(760, 110), "玩具前线", "TOYFRONT", 64,
                             L::kGold);
    engine::Button* campaign = L::AddTextButton(form, "PlayModeOneBtn", Vector2(-170, -20), Vector2(300, 130),
                                                L::kGreen, "战役", "CAMPAIGN", 40);
    campaign->gameObject()->AddComponent<ButtonScaler>();
    panel->playModeOneBtn = campaign;
    // The label made by AddTextButton comes first and the lock must be added directly after it,
    // since SetSandboxLock switches child 1. Another child put in between would be shown and
    // hidden in place of the lock.
    engine::Button* sandbox = L::AddTextButton(form, "PlayModeTwoBtn", Vector2(170, -20), Vector2(300, 130),
                                               L::kSky, "沙盒", "SANDBOX", 40);
    // Child 1: the lock, in the button's corner.
    L::AddIcon(sandbox->transform(), engine::IconKind::Lock, Vector2(120, 40), Vector2(48, 48), L::kGold)
        ->gameObject()
        ->setName("Lock");
    panel->playModeTwoBtn = sandbox;
    engine::Button* soldiers = L::AddTextButton(form, "ShopBtn", Vector2(0, -170), Vector2(300, 80),
                                                L::kPanelBlue, "士兵升级", "SOLDIERS", 30);
    panel->shopBtn = soldiers;
    // The classic campaign menus: the second way through the game, over the same profile.
    engine::Button* classic = L::AddTextButton(form, "ClassicBtn", Vector2(0, -262), Vector2(300, 64), L::kOrange,
                                               "经典战役", "CLASSIC CAMPAIGN", 26);
    // Where the classic menu scene is absent, a tap only plays the sound.
    classic->onClick += [] {
        if (engine::SceneManager::HasScene(kClassicMenuScene)) engine::SceneManager::LoadScene(kClassicMenuScene);
        PanelSound::Play(PanelSound::kButton);
    };
}

}  // namespace toyfront
