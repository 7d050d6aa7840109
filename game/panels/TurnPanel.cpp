/*
 * Runs the prize wheel: a spin is drawn first, then animated to the drawn sector, paid and
 * announced. PlayTurn charges coins and makes one spin, while AdPlayTurn leads to the VideoSpins
 * coroutine, which makes several; both go through PlayDraw and OnTurnFinished. _spinning covers a
 * spin up to the closing of its notice, _seriesLeft counts the spins still to start, and Drawflag
 * tells the coroutine that the notice was closed. Callers clear Drawflag before PlayDraw, which
 * uses it to set the buttons.
 */
#include "game/panels/TurnPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/RewardNotice.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;

// Sector 5 gives 100 * (6 / 2) = 300 coins and sector 6 gives 6 / 2 = 3 of the other kind. A
// sector outside 1 to 8 gives a prize with type and amount 0. The wheel's labels and the payout
// both come from here, so they agree.
TurnPanel::Prize TurnPanel::PrizeOf(int sector) {
    if (sector < 1 || sector > 8) return {};
    if (sector % 2 == 1) return {RewardNotice::kCoins, 100 * ((sector + 1) / 2)};
    return {RewardNotice::kBrawns, sector / 2};
}

// _spinning alone would read false between two spins of a series; the counter covers that gap.
bool TurnPanel::busy() const {
    return _spinning || _seriesLeft > 0;
}

float TurnPanel::wheelAngle() const {
    return _angle;
}

void TurnPanel::Init() {
    if (engine::Text* t = price.get()) t->setText("X" + std::to_string(drawPrice));
    engine::Ref<TurnPanel> self(this);
    if (engine::Button* b = adDrawBtn.get())
        b->onClick += [self] {
            if (TurnPanel* p = self.get()) p->AdPlayTurn();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = coinDrawBtn.get())
        b->onClick += [self] {
            if (TurnPanel* p = self.get()) p->PlayTurn();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<TurnPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // Takes over the angle the wheel already has, so wheelAngle is right before the first spin.
    if (engine::GameObject* wheel = turnTable.get()) _angle = wheel->transform()->localEulerAngles().z;
}

void TurnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void TurnPanel::SetButtons(bool interactable) {
    for (engine::Button* b : {adDrawBtn.get(), coinDrawBtn.get(), closeBtn.get()})
        if (b) b->setInteractable(interactable);
}

void TurnPanel::PlayTurn() {
    // Tested before any coins are taken, because PlayDraw returns without spinning when a spin is
    // running.
    if (busy()) return;
    BrawnManager& store = BrawnManager::Instance();
    if (store.Coins() < drawPrice) {
        RewardNotice::OfferCoins();
        return;
    }
    store.DelCoins(drawPrice);
    RewardNotice::RefreshHome();
    // PlayDraw passes this flag to SetButtons, so false here is what disables the buttons.
    Drawflag = false;
    PlayDraw();
}

void TurnPanel::AdPlayTurn() {
    if (busy()) return;
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true, VideoCallback([](bool watched) {
                                 if (!watched) {
                                     AdShow::AdAlert("抽奖失败!", "Lottery failed!");
                                     return;
                                 }
                                 // The spins are owed even if the wheel was closed meanwhile.
                                 if (TurnPanel* p = UIManager::Instance().ShowPanel<TurnPanel>())
                                     p->StartVideoSpins();
                             }));
}

void TurnPanel::StartVideoSpins() {
    // Set before the coroutine starts, so busy() is true at once and PlayTurn refuses a paid spin.
    _seriesLeft = kVideoSpins;
    SetButtons(false);
    StartCoroutine(VideoSpins());
}

engine::Coroutine TurnPanel::VideoSpins() {
    while (_seriesLeft > 0) {
        // The buttons stay live while the video is requested, so a paid spin may still be running
        // here. The series waits for its notice to close.
        if (_spinning) co_await engine::WaitUntil([this] { return !_spinning; });
        // Counted down before the spin, so the count runs from 4 at the first spin to 0 at the
        // fifth. Closing the fifth notice therefore finds 0 and enables the buttons.
        --_seriesLeft;
        Drawflag = false;
        PlayDraw();
        // Resumes once the player closes the notice, which keeps the spins and their notices from
        // overlapping.
        co_await engine::WaitUntil([this] { return Drawflag; });
    }
    Log::Info("结束抽奖");
    SetButtons(true);
}

void TurnPanel::PlayDraw() {
    SetButtons(Drawflag);
    if (_spinning) return;
    _spinning = true;
    const int turns = engine::Random::Range(4, 6);  // 4 or 5 extra full turns
    dwId = engine::Random::Range(1, 8);             // 1 to 7
    engine::GameObject* wheel = turnTable.get();
    // The start angle z cancels out of the end angle below, so the wheel lands by turns and dwId
    // alone. With 4 turns and sector 3 the end is -(1440 + 360 - 90) = -1710 degrees, which is 90
    // within a full circle, the angle that puts sector 3 under the pointer.
    const float z = wheel ? wheel->transform()->localEulerAngles().z : _angle;
    // The tween reads its start value from _angle, so the field must match the wheel first or the
    // wheel would jump.
    _angle = z;
    // Clockwise, t + 1 full turns and the part that brings sector dwId under the pointer.
    const float end = z - (360.f * turns + 360.f - 45.f * (dwId - 1) + z);
    // The callbacks go through this reference and test it, so they do nothing to a panel that no
    // longer exists.
    engine::Ref<TurnPanel> self(this);
    sequence = engine::Tween::To([self] { return self.get() ? self.get()->_angle : 0.f; },
                                 [self](float a) {
                                     TurnPanel* p = self.get();
                                     if (!p) return;
                                     p->_angle = a;
                                     if (engine::GameObject* w = p->turnTable.get())
                                         w->transform()->setLocalEulerAngles(engine::Vector3(0, 0, a));
                                 },
                                 end, kSpinSeconds)
                   .SetEase(engine::Ease::InOutCubic)
                   .SetTarget(this)
                   .OnUpdate([self] {
                       if (TurnPanel* p = self.get()) p->Drawflag = false;
                   })
                   .OnComplete([self] {
                       if (TurnPanel* p = self.get()) p->OnTurnFinished();
                   });
}

void TurnPanel::OnTurnFinished() {
    Log::Info("奖牌ID:", dwId);
    const Prize prize = PrizeOf(dwId);
    BrawnManager& store = BrawnManager::Instance();
    // The prize is credited before the notice appears, so the payout does not depend on the notice
    // being closed.
    if (prize.type == RewardNotice::kBrawns)
        store.AddBrawns(prize.amount);
    else
        store.AddCoins(prize.amount);
    engine::Ref<TurnPanel> self(this);
    RewardNotice::Show(prize.type, prize.amount, [self] {
        // Clearing _spinning and setting Drawflag together ends this spin and releases the waiting
        // coroutine. The buttons come back here when no further spins are owed; during a series
        // they stay disabled.
        if (TurnPanel* p = self.get()) {
            p->_spinning = false;
            p->Drawflag = true;
            if (p->_seriesLeft == 0) p->SetButtons(true);
        }
        RewardNotice::RefreshHome();
    });
}

void TurnPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<TurnPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(1040, 600), RewardArt::kWindow, 24)
            ->transform();
    RewardArt::AddTitle(box, Vector2(250, 220), "幸运转盘", "Lucky wheel");
    panel->closeBtn = RewardArt::AddCloseButton(box, Vector2(488, 268));

    // The wheel on the left, with its prizes on the sectors and the pointer above it.
    constexpr int kWheel = 500;
    engine::GameObject* rim =
        PanelTemplates::AddChild(box, "Rim", Vector2(-240, -20), Vector2(kWheel + 28, kWheel + 28));
    auto* rimImage = rim->AddComponent<engine::Image>();
    rimImage->setSprite(engine::SpriteFactory::Circle(kWheel + 28));
    rimImage->setColor(Color(0.95f, 0.7f, 0.2f, 1));
    rimImage->setRaycastTarget(false);
    engine::GameObject* wheel =
        PanelTemplates::AddChild(box, "TurnTable", Vector2(-240, -20), Vector2(kWheel, kWheel));
    auto* wheelImage = wheel->AddComponent<engine::Image>();
    wheelImage->setSprite(RewardArt::Wheel(kWheel));
    wheelImage->setRaycastTarget(false);
    for (int sector = 1; sector <= RewardArt::kWheelSectors; ++sector) {
        // Sectors run clockwise from the top, at a third of the wheel's width from its centre.
        // Sector 3 has a = 90 degrees, so it sits at x = 165, y = 0, to the right.
        const float a = 45.f * (sector - 1) * 3.14159265f / 180.f;
        const float r = kWheel * 0.33f;
        engine::GameObject* slot =
            PanelTemplates::AddChild(wheel->transform(), "Sector" + std::to_string(sector),
                                     Vector2(r * std::sin(a), r * std::cos(a)), Vector2(90, 110));
        // The tilt is the opposite of the wheel's angle when this sector is drawn, so the prize
        // stands upright under the pointer: -90 for sector 3 against a wheel at 90.
        slot->transform()->setLocalEulerAngles(engine::Vector3(0, 0, -45.f * (sector - 1)));
        const Prize prize = PrizeOf(sector);
        if (prize.type == RewardNotice::kCoins)
            RewardArt::AddCoinStack(slot->transform(), Vector2(0, 22), 50);
        else
            RewardArt::AddHeart(slot->transform(), Vector2(0, 22), 54)->setColor(engine::Color::white());
        const std::string n = std::to_string(prize.amount);
        PanelTemplates::AddLabel(slot->transform(), "Amount", Vector2(0, -28), Vector2(90, 46), n, n, 28,
                                 RewardArt::kInk);
    }
    // A child of the window and not of the wheel, so it stays still while the sectors, which are
    // children of the wheel, turn beneath it.
    RewardArt::AddIcon(box, engine::IconKind::ArrowDown, Vector2(-240, 252), 64,
                       Color(0.95f, 0.95f, 0.95f, 1))
        ->gameObject()
        ->setName("Pointer");
    panel->turnTable = wheel;

    // The two ways to spin on the right.
    engine::Image* priceBox =
        PanelTemplates::AddBox(box, "Price", Vector2(250, 90), Vector2(260, 70), Color(0, 0, 0, 0.25f), 18);
    priceBox->setRaycastTarget(false);
    RewardArt::AddCoinStack(priceBox->transform(), Vector2(-70, 0), 48);
    // The text is a placeholder; Init overwrites it with the value of drawPrice.
    panel->price = PanelTemplates::AddLabel(priceBox->transform(), "PriceText", Vector2(30, 0),
                                            Vector2(160, 60), "X500", "X500", 36, RewardArt::kGold);
    panel->coinDrawBtn = RewardArt::AddActionButton(box, "CoinDrawBtn", Vector2(250, 0), Vector2(300, 84),
                                                    "抽奖", "Spin", false, RewardArt::kOrange);
    panel->adDrawBtn = RewardArt::AddActionButton(box, "AdDrawBtn", Vector2(250, -120), Vector2(300, 84),
                                                  "免费转5次", "5 free spins", true);
    PanelTemplates::AddLabel(box, "Hint", Vector2(250, -210), Vector2(420, 40), "观看视频连转5次",
                             "Watch a video for five spins", 22, Color(0.85f, 0.88f, 0.95f, 1));
}

}  // namespace toyfront
