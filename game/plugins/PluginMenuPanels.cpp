/*
 * Builds the daily reward and prize wheel panels in code, together with the main-menu buttons that
 * belong to them. For each one an owner object carries the script and its UI handler, a hidden
 * full-screen root carries the visible parts, and the handler receives pointers to the parts it
 * has to update. Clicks run from a button through a small lambda to the handler. Amounts, texts
 * and curves come from the plug-in content, so the number of day cards and wheel slots follows its
 * lists.
 */
#include "game/plugins/PluginMenuPanels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuController.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/plugins/DailyRewardBadge.h"
#include "game/plugins/DailyRewardScript.h"
#include "game/plugins/DailyRewardText.h"
#include "game/plugins/DailyRewardUIHandler.h"
#include "game/plugins/PluginContent.h"
#include "game/plugins/PluginSounds.h"
#include "game/plugins/RewardSpinScript.h"
#include "game/plugins/RewardSpinUIHandler.h"
#include "game/plugins/SpinWheel.h"
#include "game/plugins/SpinWheelArt.h"
#include "game/scenes/InterfaceArt.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
const Color kDim(0, 0, 0, 0.6f);
const Color kSoft(0.85f, 0.88f, 0.95f, 1);
// Opaque, so the menu under the panel does not show through its window.
const Color kWindow(0.13f, 0.2f, 0.31f, 1);

// A full-screen root over the canvas with a dimmed backdrop that catches every tap below it.
GameObject* ModalRoot(Transform* canvas, const char* name) {
    // Anchors at the two opposite corners with zero offsets make both the root and its mask fill
    // the canvas at any size. The mask is the first child, so the window added later lies over it.
    // The root starts inactive, and the caller hands it to a handler.
    GameObject* root = GameObject::Create(name);
    root->transform()->SetParent(canvas, false);
    auto* rt = engine::RectTransform::Require(root);
    rt->setAnchorMin(Vector2(0, 0));
    rt->setAnchorMax(Vector2(1, 1));
    rt->setOffsetMin(Vector2(0, 0));
    rt->setOffsetMax(Vector2(0, 0));
    auto* dim = PanelTemplates::AddChild(root->transform(), "Mask", Vector2(0, 0), Vector2(0, 0))
                    ->AddComponent<engine::Image>();
    auto* drt = dim->rectTransform();
    drt->setAnchorMin(Vector2(0, 0));
    drt->setAnchorMax(Vector2(1, 1));
    drt->setOffsetMin(Vector2(0, 0));
    drt->setOffsetMax(Vector2(0, 0));
    dim->setColor(kDim);
    root->SetActive(false);
    return root;
}

// Shows the named art, or a drawn icon when that art cannot be applied. fallbackColor tints only
// the drawn icon; the art keeps its own colours.
engine::Image* Picture(Transform* parent, const std::string& name, const std::string& art, Vector2 at,
                       float size, engine::IconKind fallback, Color fallbackColor) {
    auto* image =
        PanelTemplates::AddChild(parent, name, at, Vector2(size, size))->AddComponent<engine::Image>();
    // Pictures sit on buttons and cards, so they must not take the taps meant for what lies under
    // them.
    image->setRaycastTarget(false);
    if (!InterfaceArt::Apply(image, art)) {
        image->setSprite(engine::SpriteFactory::Icon(fallback, static_cast<int>(size)));
        image->setColor(fallbackColor);
    }
    return image;
}

engine::AudioSource* SoundOn(GameObject* go, const char* clipPath) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    // A clip that does not load leaves a source without a clip, and the panel is still built.
    if (auto clip = engine::Resources::Load<engine::AudioClip>(clipPath)) source->setClip(clip);
    return source;
}

template <class F>
void OnClick(engine::Button* b, F action) {
    // The action is copied into the listener and runs before the click sound. The lambdas passed
    // in hold a raw handler pointer, so the handler has to live as long as the button.
    b->onClick += [action] {
        action();
        PanelSound::Play(PanelSound::kButton);
    };
}

// A main-menu button with its picture and caption.
engine::Button* MenuButton(Transform* page, const char* name, Vector2 at, Color color, const std::string& art,
                           engine::IconKind fallback, const char* zh, const char* en) {
    engine::Button* b = PanelTemplates::AddButton(page, name, at, Vector2(300, 80), color);
    // Measured from the button's middle, the 52-wide icon spans -138 to -86 and the label -80 to
    // 140, so they stay apart inside the button's -150 to 150.
    Picture(b->transform(), "Icon", art, Vector2(-112, 0), 52, fallback, RewardArt::kGold);
    PanelTemplates::AddLabel(b->transform(), "Label", Vector2(30, 0), Vector2(220, 64), zh, en, 26);
    return b;
}

void BuildDaily(Transform* canvas, Transform* page, const PluginContent& content) {
    // The scripts sit on an owner beside the panel, not inside it, so hiding the panel does not
    // deactivate them.
    GameObject* owner = GameObject::Create("DailyReward");
    owner->transform()->SetParent(canvas, false);
    auto* script = owner->AddComponent<DailyRewardScript>();
    auto* ui = owner->AddComponent<DailyRewardUIHandler>();
    script->dailyRewardUIHandler = ui;
    // The handler's day count, the script's week and the cards built below all come from the same
    // list and have to stay the same length.
    script->dailyRewardWeek = content.week;
    // Both languages are handed over with {0} still in them, since the amount is not known at this
    // point.
    ui->subTitleValue = content.subTitle.en;
    ui->subTitleValueZh = content.subTitle.zh;
    ui->comeBackValue = content.comeBack.en;
    ui->comeBackValueZh = content.comeBack.zh;
    ui->countDayMax = static_cast<int>(content.week.size());

    GameObject* root = ModalRoot(canvas, PluginMenuPanels::kDailyPanel);
    ui->panel = root;
    ui->audioSource = SoundOn(root, PluginSounds::kDailyReward);
    engine::Image* window =
        PanelTemplates::AddBox(root->transform(), "Window", Vector2(0, 0), Vector2(1140, 580), kWindow, 24);
    Transform* w = window->transform();
    RewardArt::AddTitle(w, Vector2(0, 240), "每日奖励", "DAILY REWARD");
    // The corner button calls OnHideClick, while the collect button further down calls
    // OnCloseClick; the two are separate paths in the handler.
    OnClick(RewardArt::AddCloseButton(w, Vector2(538, 258)), [ui] { ui->OnHideClick(); });

    const int days = static_cast<int>(content.week.size());
    // The row is centred on the window. Seven days give min(152, 154.3) = 152 per step, cards 136
    // wide and x from -456 to 456. Longer weeks shrink the step so that the row keeps within 1080
    // units.
    const float step = std::min(152.f, 1080.f / static_cast<float>(days));
    const float cardW = step - 16, x0 = -step * static_cast<float>(days - 1) / 2;
    // Ten days are the first to get the small font: the step is then 108 and the card 92 wide,
    // while nine days still leave 104.
    const int labelSize = cardW < 100 ? 16 : 22;
    for (int i = 0; i < days; ++i) {
        const Vector2 at(x0 + step * static_cast<float>(i), 60);
        // The gold frame is 12 larger than the card in both directions and is created first, so it
        // shows as a border of 6 around it. Each pass adds exactly one entry to dayFrames, stars
        // and dayChecks, which makes index i stand for day i + 1 in all three.
        engine::Image* frame = PanelTemplates::AddBox(w, "Today" + std::to_string(i + 1), at,
                                                      Vector2(cardW + 12, 232), RewardArt::kGold, 20);
        frame->setRaycastTarget(false);
        ui->dayFrames.emplace_back(frame);
        engine::Image* card = PanelTemplates::AddBox(w, "Day" + std::to_string(i + 1), at,
                                                     Vector2(cardW, 220), RewardArt::kCard, 16);
        card->setRaycastTarget(false);
        Transform* c = card->transform();
        const std::string n = std::to_string(i + 1);
        PanelTemplates::AddLabel(c, "DayLabel", Vector2(0, 84), Vector2(cardW - 8, 36), "第" + n + "天",
                                 "DAY " + n, labelSize, RewardArt::kInk);
        // Half the card's width, but at most 60: a 136-wide card gets 60 and a 92-wide one gets
        // 46.
        RewardArt::AddCoinStack(c, Vector2(0, 24), static_cast<int>(std::min(60.f, cardW * 0.5f)));
        const std::string coins = std::to_string(content.week[static_cast<std::size_t>(i)]);
        PanelTemplates::AddLabel(c, "Amount", Vector2(0, -30), Vector2(cardW - 8, 40), coins, coins,
                                 labelSize + 4, RewardArt::kInk);
        // The grey slot stays on the card for good; only the gold star placed exactly over it is
        // handed to the handler.
        Picture(c, "StarSlot", "star_empty", Vector2(0, -78), 44, engine::IconKind::Star,
                Color(0.6f, 0.6f, 0.6f, 1));
        ui->stars.emplace_back(
            Picture(c, "Star", "star", Vector2(0, -78), 44, engine::IconKind::Star, RewardArt::kGold));
        // Centred near the card's top right corner, so the tick reaches past both edges: on a
        // 136-wide card it ends at x = 82 where the card ends at 68.
        engine::Image* check = RewardArt::AddIcon(c, engine::IconKind::Check, Vector2(cardW / 2 - 6, 106), 40,
                                                  RewardArt::kGreen);
        check->gameObject()->setName("Collected");
        ui->dayChecks.emplace_back(check->gameObject());
    }

    ui->SubTitle =
        RewardArt::AddText(w, "SubTitle", Vector2(0, -102), Vector2(1080, 48), 30, RewardArt::kGold);
    engine::Image* countBox = PanelTemplates::AddBox(w, "DailyCountBox", Vector2(0, -160), Vector2(240, 60),
                                                     Color(0, 0, 0, 0.25f), 18);
    countBox->setRaycastTarget(false);
    RewardArt::AddCoinStack(countBox->transform(), Vector2(-76, 0), 44);
    ui->DailyCount = RewardArt::AddText(countBox->transform(), "DailyCount", Vector2(24, 0), Vector2(150, 56),
                                        34, RewardArt::kGold);

    engine::Button* collect = RewardArt::AddActionButton(w, "CollectBtn", Vector2(0, -238), Vector2(320, 76),
                                                         "领取", "COLLECT", false);
    OnClick(collect, [ui] { ui->OnCloseClick(); });
    ui->collectBtn = collect;

    // Takes the same spot as the collect button, so the two are meant to be shown in turn; the
    // handler gets both.
    GameObject* countdown = PanelTemplates::AddChild(w, "Countdown", Vector2(0, -238), Vector2(600, 60));
    PanelTemplates::AddLabel(countdown->transform(), "Caption", Vector2(-90, 0), Vector2(340, 50),
                             "距离下次奖励", "NEXT REWARD IN", 26, kSoft)
        ->setAlignment(engine::TextAnchor::MiddleRight);
    engine::Text* clock = RewardArt::AddText(countdown->transform(), "Clock", Vector2(170, 0),
                                             Vector2(180, 50), 34, Color::white());
    auto* timer = clock->gameObject()->AddComponent<DailyRewardText>();
    timer->_text = clock;
    timer->currentType = DailyRewardText::InfoType::TimeToReward;
    // The caption is a label of its own, so the clock's text needs only the value.
    timer->valueOnly = true;
    ui->countdown = countdown;

    // This button belongs to the menu page and not to the panel, so it shows and hides with that
    // page.
    engine::Button* open =
        MenuButton(page, PluginMenuPanels::kDailyButton, Vector2(-430, -220), RewardArt::kOrange, "gift",
                   engine::IconKind::Star, "每日奖励", "DAILY REWARD");
    OnClick(open, [ui] { ui->OnOpenClick(); });
    auto* dot = PanelTemplates::AddChild(open->transform(), "Badge", Vector2(140, 32), Vector2(26, 26))
                    ->AddComponent<engine::Image>();
    dot->setSprite(engine::SpriteFactory::Circle(26));
    dot->setColor(RewardArt::kRed);
    dot->setRaycastTarget(false);
    // The badge component sits on the button and not on the dot, so it stays active when the dot
    // is switched off.
    auto* badge = open->gameObject()->AddComponent<DailyRewardBadge>();
    badge->dot = dot->gameObject();
}

void BuildWheel(Transform* canvas, Transform* page, MenuController& mc, const PluginContent& content) {
    GameObject* owner = GameObject::Create("RewardSpin");
    owner->transform()->SetParent(canvas, false);
    auto* script = owner->AddComponent<RewardSpinScript>();
    auto* ui = owner->AddComponent<RewardSpinUIHandler>();
    script->rewardSpinUIHandler = ui;
    script->spinWheelSetup = content.wheel;
    // The two titles keep their order from the content, where index 0 is the jackpot text and
    // index 1 the ordinary win.
    for (int i = 0; i < 2; ++i) {
        ui->formatTitle[i] = content.formatTitle[i].en;
        ui->formatTitleZh[i] = content.formatTitle[i].zh;
    }

    GameObject* root = ModalRoot(canvas, PluginMenuPanels::kWheelPanel);
    ui->panel = root;
    // The menu controller gets the same root as the handler, so both refer to one panel object.
    mc.rewardSpinGO = root;
    engine::Image* window =
        PanelTemplates::AddBox(root->transform(), "Window", Vector2(0, 0), Vector2(1060, 620), kWindow, 24);
    Transform* w = window->transform();
    ui->soundCoins = SoundOn(window->gameObject(), PluginSounds::kWheelCoins);
    RewardArt::AddTitle(w, Vector2(250, 230), "奖励转盘", "PRIZE WHEEL");
    OnClick(RewardArt::AddCloseButton(w, Vector2(498, 278)), [ui] { ui->OnCloseClick(); });

    // The wheel on the left: prize i at i x 360 / count degrees clockwise from the top.
    constexpr int kWheel = 480;
    const Vector2 centre(-250, -20);
    // The rim is 26 wider than the wheel, which leaves a ring of 13 all round. It is a sibling of
    // the wheel and not its parent or child, so it stands still during a spin.
    auto* rim = PanelTemplates::AddChild(w, "Rim", centre, Vector2(kWheel + 26, kWheel + 26))
                    ->AddComponent<engine::Image>();
    rim->setSprite(engine::SpriteFactory::Circle(kWheel + 26));
    rim->setColor(Color(0.95f, 0.7f, 0.2f, 1));
    rim->setRaycastTarget(false);
    GameObject* wheelGO = PanelTemplates::AddChild(w, "Wheel", centre, Vector2(kWheel, kWheel));
    auto* wheelImage = wheelGO->AddComponent<engine::Image>();
    const std::vector<RewardItem>& prizes = content.wheel.rewardsList;
    // The sectors are drawn from the same list that places the slots below, so picture and labels
    // agree on the order of the prizes.
    wheelImage->setSprite(SpinWheelArt::Wheel(prizes, kWheel));
    wheelImage->setRaycastTarget(false);
    const int n = static_cast<int>(prizes.size());
    const float share = n > 0 ? 360.f / static_cast<float>(n) : 360.f;
    for (int i = 0; i < n; ++i) {
        // Sine for x and cosine for y start at the top and run clockwise. With eight prizes the
        // share is 45 degrees, so prize 2 is at 90 degrees and lands at (144, 0), to the right of
        // the middle.
        const float deg = share * static_cast<float>(i);
        const float a = deg * kPi / 180.f, r = kWheel * 0.3f;
        GameObject* slot =
            PanelTemplates::AddChild(wheelGO->transform(), "Prize" + std::to_string(i),
                                     Vector2(r * std::sin(a), r * std::cos(a)), Vector2(96, 120));
        // A positive z angle turns counter-clockwise, so the minus tilts each slot to point
        // outwards along its own sector.
        slot->transform()->setLocalEulerAngles(engine::Vector3(0, 0, -deg));
        const int coins = prizes[static_cast<std::size_t>(i)].count;
        // A prize of 0 coins is a miss and shows words in place of an amount.
        if (coins == 0) {
            PanelTemplates::AddLabel(slot->transform(), "Miss", Vector2(0, 0), Vector2(96, 44), "谢谢参与",
                                     "MISS", 22, Color(1, 1, 1, 0.9f));
        } else {
            // The star goes to the first prize by position, not by size, so the content has to
            // list the top prize first.
            if (i == 0)
                RewardArt::AddIcon(slot->transform(), engine::IconKind::Star, Vector2(0, 28), 48,
                                   Color::white());
            else
                RewardArt::AddCoinStack(slot->transform(), Vector2(0, 28), 44);
            const std::string label = std::to_string(coins);
            // Amounts of four or more digits get a smaller font to fit the 96-wide slot.
            PanelTemplates::AddLabel(slot->transform(), "Amount", Vector2(0, -24), Vector2(96, 44), label,
                                     label, coins >= 1000 ? 26 : 30, Color::white());
        }
    }
    // The component turns the wheel object, and the slots, being its children, turn along. Both
    // the list of curves and the single curve are handed over, with useRandom to choose between
    // them.
    auto* wheel = wheelGO->AddComponent<SpinWheel>();
    wheel->wheelTransform = wheelGO->transform();
    wheel->useRandom = content.useRandomCurve;
    wheel->animationCurves = content.curves;
    wheel->animationCurve = content.curve;
    wheel->animationCurveSound = content.pitchCurve;
    wheel->soundWheel = SoundOn(wheelGO, PluginSounds::kWheelWhirr);
    // The pointer is a child of the window, so it does not turn. Its centre is at -20 + 240 + 22 =
    // 242, and its 64-high box reaches down to 210, which is 10 inside the wheel's top edge at
    // 220.
    RewardArt::AddIcon(w, engine::IconKind::ArrowDown, Vector2(centre.x, centre.y + kWheel / 2 + 22), 64,
                       Color::white())
        ->gameObject()
        ->setName("Pointer");

    // Coins and the spin on the right.
    engine::Image* coinsBox =
        PanelTemplates::AddBox(w, "Coins", Vector2(250, 120), Vector2(280, 70), Color(0, 0, 0, 0.25f), 18);
    coinsBox->setRaycastTarget(false);
    RewardArt::AddCoinStack(coinsBox->transform(), Vector2(-90, 0), 48);
    ui->moneyText = RewardArt::AddText(coinsBox->transform(), "MoneyText", Vector2(30, 0), Vector2(180, 60),
                                       34, RewardArt::kGold);
    engine::Button* spin = RewardArt::AddActionButton(w, "SpinBtn", Vector2(250, 0), Vector2(320, 96),
                                                      "免费旋转", "FREE SPIN", false);
    // One tap makes both calls, OnClickSpin first, and the click sound follows after them.
    OnClick(spin, [ui] {
        ui->OnClickSpin();
        ui->ActivateSpin();
    });
    ui->spinBtn = spin;
    PanelTemplates::AddLabel(w, "Hint", Vector2(250, -90), Vector2(440, 70), "每次进入经典菜单可免费旋转一次",
                             "ONE FREE SPIN EACH TIME YOU COME TO THE CLASSIC MENU", 20, kSoft)
        ->setHorizontalOverflow(engine::HorizontalWrapMode::Wrap);

    // The two result pop-ups over the whole window.
    auto popup = [&](const char* name) {
        // Created after the wheel and the coins, so the pop-ups lie over them. Both start hidden
        // and are handed to the handler.
        engine::Image* box = PanelTemplates::AddBox(w, name, Vector2(0, 0), Vector2(600, 360),
                                                    Color(0.09f, 0.14f, 0.22f, 1), 24);
        box->gameObject()->SetActive(false);
        return box;
    };
    engine::Image* win = popup("PopupWin");
    // The win title and count start without text of their own here and are handed to the handler,
    // since they depend on the prize. The losing pop-up has fixed labels and needs no such
    // pointers.
    ui->textTitle = RewardArt::AddText(win->transform(), "Title", Vector2(0, 110), Vector2(560, 60), 38,
                                       Color(1, 0.92f, 0.55f, 1));
    RewardArt::AddCoinStack(win->transform(), Vector2(-70, 10), 84);
    ui->textCount = RewardArt::AddText(win->transform(), "Count", Vector2(50, 10), Vector2(200, 80), 56,
                                       RewardArt::kGold);
    OnClick(RewardArt::AddActionButton(win->transform(), "OkBtn", Vector2(0, -118), Vector2(240, 76), "好的",
                                       "GREAT!", false),
            [ui] { ui->OnCloseClick(); });
    ui->popupWin = win->gameObject();
    engine::Image* lose = popup("PopupLose");
    PanelTemplates::AddLabel(lose->transform(), "Title", Vector2(0, 100), Vector2(560, 60), "这次没有奖品",
                             "NO PRIZE THIS TIME", 38, Color(1, 0.92f, 0.55f, 1));
    PanelTemplates::AddLabel(lose->transform(), "Hint", Vector2(0, 10), Vector2(540, 50),
                             "下次来访再试试运气", "TRY YOUR LUCK ON YOUR NEXT VISIT", 24, kSoft);
    // Both pop-ups' buttons lead to the same OnCloseClick as the corner button, so a change to
    // that method affects all three.
    OnClick(RewardArt::AddActionButton(lose->transform(), "OkBtn", Vector2(0, -118), Vector2(240, 76), "好的",
                                       "OK", false, RewardArt::kOrange),
            [ui] { ui->OnCloseClick(); });
    ui->popupLose = lose->gameObject();

    engine::Button* open =
        MenuButton(page, PluginMenuPanels::kWheelButton, Vector2(430, -220), RewardArt::kGreen, "target",
                   engine::IconKind::Star, "奖励转盘", "PRIZE WHEEL");
    // Only the sound is attached here. The button itself goes to the handler through spinWheelBtn,
    // unlike the daily button, whose click calls OnOpenClick directly.
    open->onClick += [] { PanelSound::Play(PanelSound::kButton); };
    ui->spinWheelBtn.emplace_back(open);
}

}  // namespace

// Sounds are registered first because both builders load clips by the PluginSounds paths. Cards,
// labels and slots are made once from the content in use at this moment, so content put in force
// later does not alter panels already built.
void PluginMenuPanels::Build(Transform* canvas, Transform* mainMenu, MenuController& mc) {
    PluginSounds::Register();
    const PluginContent& content = PluginContent::Current();
    BuildDaily(canvas, mainMenu, content);
    BuildWheel(canvas, mainMenu, mc, content);
}

}  // namespace toyfront
