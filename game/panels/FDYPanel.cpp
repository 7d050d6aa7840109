/*
 * Moves the player from an intro view to a rain view and counts taps until a random target
 * triggers a video request. Init wires the buttons and ShowRain swaps the views; OnBtnClick
 * counts, and Live gives the panel on which a tap may still count. Unlike the bar in FDPanel, the
 * count does not drain. The close button and the reached target both end in HidePanel, which stops
 * the rain and releases the freeze. _requested is set there and at the target and is not cleared
 * again, so an instance serves a single round.
 */
#include "game/panels/FDYPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/FDPanel.h"
#include "game/panels/LuckyBagReward.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PromotionAnime.h"
#include "game/panels/PromotionPause.h"
#include "game/panels/RainAnime.h"
#include "game/panels/RewardArt.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;

// Looks the panel up by its UIManager key. One that has sent its request or is hiding yields null
// even while it is still registered, so a caller cannot count taps on it.
FDYPanel* FDYPanel::Live() {
    auto& dic = UIManager::Instance().panelDic;
    auto it = dic.find(UIManager::PanelKey<FDYPanel>());
    if (it == dic.end()) return nullptr;
    auto* panel = dynamic_cast<FDYPanel*>(it->second.get());
    return panel && !panel->_requested && !panel->hiding() ? panel : nullptr;
}

void FDYPanel::ShowPanel() {
    BasePanel::ShowPanel();
    StartCoroutine(PromotionAnime::ShowItem(fdItem));
    if (!_frozen) {
        _frozen = true;
        PromotionPause::Freeze();
    }
}

void FDYPanel::Init() {
    btnMax = engine::Random::Range(3, 8);
    if (engine::Button* b = closeBtn.get()) {
        StartCoroutine(
            PromotionAnime::ShowButton(b->gameObject(), static_cast<float>(closeBtnTime), fadeTime));
        b->onClick += [] {
            UIManager::Instance().HidePanel<FDYPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
    // Sets both views explicitly, so the round starts at the intro whatever state the template
    // left them in.
    if (engine::GameObject* intro = OpenForm.get()) intro->SetActive(true);
    if (engine::GameObject* rain = FDYForm.get()) rain->SetActive(false);
    engine::Ref<FDYPanel> self(this);
    for (engine::Button* b : {openBtn.get(), formBtn.get()})
        if (b)
            b->onClick += [self] {
                if (FDYPanel* p = self.get()) p->ShowRain();
                PanelSound::Play(PanelSound::kButton);
            };
}

void FDYPanel::ShowRain() {
    if (engine::GameObject* intro = OpenForm.get()) intro->SetActive(false);
    if (engine::GameObject* rain = FDYForm.get()) rain->SetActive(true);
}

// With a target of 4, taps 1 to 3 return early and the fourth sends the request. Resetting btnNum
// does not reopen the count, because _requested blocks further taps.
void FDYPanel::OnBtnClick() {
    if (_requested) return;
    ++btnNum;
    Log::Info("福袋雨:", btnNum);
    AdShow::AdVibShort();
    PanelSound::Play(FDPanel::kTapSound);
    if (btnNum < btnMax) return;
    btnNum = 0;
    _requested = true;
    Log::Info("请求视频，需要制定类型 TarnOperate.LBR或TarnOperate.RP");
    // Captures nothing, so the prize does not depend on the panel, which is told to hide just
    // below.
    ClientIdeSystem::IS_GAME_CLIENT("ADShowVideo", kVideoTag, VideoCallback([](bool watched) {
                                        if (!watched) return;
                                        Log::Info("获得道具");
                                        LuckyBagReward::Grant();
                                    }));
    if (RainAnime* rain = rainAnime.get()) rain->ClearBtn();
    UIManager::Instance().HidePanel<FDYPanel>();
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    if (engine::GameObject* promotion = engine::GameObject::FindWithTag(kTag))
        engine::Object::Destroy(promotion);
    // Makes Live return null and OnBtnClick ignore taps during the exit, also when no video was
    // requested.
    _requested = true;
    if (RainAnime* rain = rainAnime.get()) {
        rain->ClearBtn();
        // Ends the coroutines running on the rain, so none of them acts once the panel is closing.
        rain->StopAllCoroutines();
    }
    if (_frozen) {
        _frozen = false;
        PromotionPause::Release();
    }
}

// Covers destruction without HidePanel; after a normal close _frozen is already false and nothing
// is released twice.
void FDYPanel::OnDestroy() {
    if (_frozen) {
        _frozen = false;
        PromotionPause::Release();
    }
    BasePanel::OnDestroy();
}

void FDYPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<FDYPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();

    // The intro view: the envelope, what to do, and the start button.
    engine::GameObject* intro = PanelTemplates::AddChild(form, "OpenForm", Vector2(0, 0), Vector2(640, 620));
    engine::Transform* box = PanelTemplates::AddBox(intro->transform(), "Window", Vector2(0, 0),
                                                    Vector2(640, 620), RewardArt::kWindow, 28)
                                 ->transform();
    PanelTemplates::AddLabel(box, "Title", Vector2(0, 262), Vector2(560, 60), "福袋雨", "Lucky bag rain", 40,
                             Color(1, 0.92f, 0.55f, 1));
    // Fully transparent, so the button is just a 260-unit tap area; what is seen is the envelope
    // on its child.
    engine::Button* picture =
        PanelTemplates::AddButton(box, "FdItem", Vector2(0, 60), Vector2(260, 260), Color(0, 0, 0, 0));
    engine::GameObject* part =
        PanelTemplates::AddChild(picture->transform(), "Part", Vector2(0, 0), Vector2(200, 250));
    RainAnime::BuildEnvelope(*part);
    panel->fdItem = picture->gameObject();
    panel->formBtn = picture;
    PanelTemplates::AddLabel(box, "Hint", Vector2(0, -120), Vector2(600, 44), "点击落下的福袋赢取奖励!",
                             "Tap the falling lucky bags to win a prize!", 26);
    panel->openBtn = RewardArt::AddActionButton(box, "OpenBtn", Vector2(0, -220), Vector2(300, 86), "开始",
                                                "Start", false);

    // The rain view: the countdown at the top; the buttons fall from above the screen.
    engine::GameObject* rainView =
        PanelTemplates::AddChild(form, "FDYForm", Vector2(0, 0), Vector2(1280, 720));
    engine::Image* clock = PanelTemplates::AddBox(rainView->transform(), "Clock", Vector2(0, 310),
                                                  Vector2(220, 70), RewardArt::kWindow, 20);
    clock->setRaycastTarget(false);
    auto* rain = rainView->AddComponent<RainAnime>();
    rain->timeText =
        RewardArt::AddText(clock->transform(), "Time", Vector2(0, 0), Vector2(200, 64), 40, RewardArt::kGold);
    // Shows the full time before the countdown first writes to the clock.
    rain->timeText->setText(std::to_string(rain->time));
    // (i * 3) % 7 visits 0, 3, 6, 2, 5, 1, 4, so neighbours in the list lie at least three columns
    // apart. The Down points run from x -540 to 540, the Italic ones from -200 to 880.
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* down =
            PanelTemplates::AddChild(rainView->transform(), "Down" + std::to_string(i),
                                     Vector2(-540.f + 180.f * ((i * 3) % 7), 440), Vector2(1, 1));
        rain->downPostions.push_back(down->transform());
        engine::GameObject* slant =
            PanelTemplates::AddChild(rainView->transform(), "Italic" + std::to_string(i),
                                     Vector2(-200.f + 180.f * ((i * 3) % 7), 440), Vector2(1, 1));
        rain->italicPostions.push_back(slant->transform());
    }
    rainView->SetActive(false);
    panel->rainAnime = rain;
    panel->OpenForm = intro;
    panel->FDYForm = rainView;

    // Parented to the form rather than to a view, so it survives the swap in ShowRain.
    engine::Button* close = RewardArt::AddCloseButton(form, Vector2(590, 310));
    close->gameObject()->SetActive(false);
    panel->closeBtn = close;
}

}  // namespace toyfront
