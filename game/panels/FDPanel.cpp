/*
 * Runs a tapping race against a draining bar and turns a win into a video request. Init draws the
 * target and starts ReduceProgress, which lowers btnNum while onBtn raises it; both write the
 * slider as btnNum / btnMax. Reaching the target sends the request and hides the panel, so the
 * host's reply is handled by static code that needs no panel. _frozen pairs one Freeze with one
 * Release across ShowPanel, HidePanel and OnDestroy, and _requested, once set, is not cleared
 * again, so an instance serves a single round.
 */
#include "game/panels/FDPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/LuckyBagReward.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PromotionAnime.h"
#include "game/panels/PromotionPause.h"
#include "game/panels/RewardArt.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;

namespace {

// The wording of one picture. There is no English label field because ShowPanel uses OPEN for each
// kind.
struct Kind {
    const char* chineseLine;
    const char* englishLine;
    const char* chineseLabel;
};
// Indexed by fdIndex, so the order must match the pictures BuildTemplate pushes into FdTypeObj:
// bag, box, balloon, shake.
constexpr Kind kKinds[4] = {
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇"},
};

}  // namespace

void FDPanel::ShowPanel() {
    BasePanel::ShowPanel();
    for (auto& obj : FdTypeObj)
        if (engine::GameObject* go = obj.get()) go->SetActive(false);
    // The upper bound is excluded, giving 0 to 3; it must stay equal to the length of kKinds,
    // which is indexed without a check.
    fdIndex = engine::Random::Range(0, 4);
    if (fdIndex < static_cast<int>(FdTypeObj.size()))
        StartCoroutine(PromotionAnime::ShowItem(FdTypeObj[fdIndex]));
    const Kind& kind = kKinds[fdIndex];
    if (engine::Text* t = fdContext.get()) t->setText(AdShow::AdFanYi(kind.chineseLine, kind.englishLine));
    if (engine::Text* t = fdBtnText.get()) t->setText(AdShow::AdFanYi(kind.chineseLabel, "OPEN"));
    // Takes no second freeze if the panel is shown again while holding one, so the single Release
    // in HidePanel or OnDestroy balances it.
    if (!_frozen) {
        _frozen = true;
        PromotionPause::Freeze();
    }
}

void FDPanel::Init() {
    // Draws 3 to 7, the 8 being excluded. It precedes the start of ReduceProgress, which compares
    // with btnMax and divides by it.
    btnMax = engine::Random::Range(3, 8);
    if (engine::Button* b = closeBtn.get()) {
        StartCoroutine(
            PromotionAnime::ShowButton(b->gameObject(), static_cast<float>(closeBtnTime), fadeTime));
        b->onClick += [] {
            UIManager::Instance().HidePanel<FDPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
    StartCoroutine(ReduceProgress());
    engine::Ref<FDPanel> self(this);
    if (engine::Button* b = openBtn.get())
        b->onClick += [self] {
            if (FDPanel* p = self.get()) p->onBtn();
        };
}

// Takes 0.1 off after each 0.1 s wait in real time and stops at zero. With a target of 5, progress
// of 3 shows as 0.6 and drops to 2.9, or 0.58, one step later.
engine::Coroutine FDPanel::ReduceProgress() {
    while (btnNum < btnMax) {
        co_await engine::WaitForSecondsRealtime{0.1f};
        btnNum -= 0.1f;
        if (btnNum < 0) btnNum = 0;
        if (engine::Slider* s = fdSlider.get()) s->setValue(btnNum / btnMax);
    }
}

// Counts a tap against whatever the drain has left: with a target of 5, four taps and one drain
// step give 3.9, so the fifth reaches 4.9 and a sixth is needed.
void FDPanel::onBtn() {
    if (_requested) return;
    btnNum += 1;
    AdShow::AdVibShort();
    PanelSound::Play(kTapSound);
    if (engine::Slider* s = fdSlider.get()) s->setValue(btnNum / btnMax);
    if (btnNum < btnMax) return;
    if (engine::Slider* s = fdSlider.get()) s->setValue(1);
    btnNum = 0;
    // Set before the host is called, so a further tap cannot send a second request while the panel
    // is animating out.
    _requested = true;
    Log::Info("请求视频，需要制定类型 TarnOperate.LBR或TarnOperate.RP");
    // The callback captures nothing, as the reply may come when the panel is gone. A video not
    // watched to the end pays nothing, and the panel closes below in either case.
    ClientIdeSystem::IS_GAME_CLIENT("ADShowVideo", kVideoTag, VideoCallback([](bool watched) {
                                        if (!watched) return;
                                        Log::Info("获得道具");
                                        GetReward();
                                    }));
    UIManager::Instance().HidePanel<FDPanel>();
}

void FDPanel::GetReward() {
    // A reply given inside the request call gets here before onBtn has hidden the panel.
    UIManager::Instance().HidePanel<FDPanel>();
    LuckyBagReward::Grant();
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    if (engine::GameObject* promotion = engine::GameObject::FindWithTag(kTag))
        engine::Object::Destroy(promotion);
    _requested = true;  // leaving: taps during the exit count for nothing
    // Clearing the flag keeps OnDestroy from releasing a second time.
    if (_frozen) {
        _frozen = false;
        PromotionPause::Release();
    }
}

void FDPanel::OnDestroy() {
    if (_frozen) {
        _frozen = false;
        PromotionPause::Release();
    }
    BasePanel::OnDestroy();
}

void FDPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<FDPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(640, 620), RewardArt::kWindow, 28)
            ->transform();
    PanelTemplates::AddLabel(box, "Title", Vector2(0, 262), Vector2(560, 60), "神秘道具", "Mystery gift", 40,
                             Color(1, 0.92f, 0.55f, 1));
    engine::Button* close = RewardArt::AddCloseButton(box, Vector2(292, 282));
    close->gameObject()->SetActive(false);  // held back, then bounced in
    panel->closeBtn = close;

    // The four pictures, each a frame with its animated part as the first child.
    const struct {
        const char* name;
        Color body, trim;
        engine::IconKind mark;
    } kinds[] = {
        {"LuckyBag", Color(0.88f, 0.2f, 0.22f, 1), RewardArt::kGold, engine::IconKind::Star},
        {"GiftBox", RewardArt::kOrange, RewardArt::kRed, engine::IconKind::Plus},
        {"Balloon", Color(0.3f, 0.62f, 0.95f, 1), Color(1, 1, 1, 0.8f), engine::IconKind::ArrowUp},
        {"Shake", Color(0.55f, 0.35f, 0.85f, 1), RewardArt::kGold, engine::IconKind::Heart},
    };
    for (const auto& k : kinds) {
        engine::GameObject* frame = PanelTemplates::AddChild(box, k.name, Vector2(0, 70), Vector2(240, 240));
        engine::GameObject* part =
            PanelTemplates::AddChild(frame->transform(), "Part", Vector2(0, 0), Vector2(220, 220));
        auto* body = part->AddComponent<engine::Image>();
        body->setSprite(std::string(k.name) == "Balloon" ? engine::SpriteFactory::Circle(220)
                                                         : engine::SpriteFactory::RoundedRect(40));
        body->setType(engine::Image::Type::Sliced);
        body->setColor(k.body);
        body->setRaycastTarget(false);
        PanelTemplates::AddBox(part->transform(), "Trim", Vector2(0, 40), Vector2(220, 26), k.trim, 6)
            ->setRaycastTarget(false);
        RewardArt::AddIcon(part->transform(), k.mark, Vector2(0, -30), 96, k.trim);
        frame->SetActive(false);
        panel->FdTypeObj.push_back(frame);
    }

    panel->fdContext = RewardArt::AddText(box, "Context", Vector2(0, -100), Vector2(600, 44), 26);
    // The progress bar.
    engine::GameObject* bar = PanelTemplates::AddChild(box, "Slider", Vector2(0, -160), Vector2(460, 34));
    PanelTemplates::AddBox(bar->transform(), "Background", Vector2(0, 0), Vector2(460, 34),
                           Color(0, 0, 0, 0.4f), 14)
        ->setRaycastTarget(false);
    // Four units smaller on each side than the background, which leaves a dark rim around the
    // fill.
    engine::GameObject* fillArea =
        PanelTemplates::AddChild(bar->transform(), "Fill Area", Vector2(0, 0), Vector2(452, 26));
    engine::Image* fill = PanelTemplates::AddBox(fillArea->transform(), "Fill", Vector2(0, 0), Vector2(0, 0),
                                                 RewardArt::kGold, 12);
    fill->setRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->setFillRect(fill->rectTransform());
    // Display only: the player cannot drag the bar, and code sets its value.
    slider->setInteractable(false);
    slider->setTransition(engine::Selectable::Transition::None);
    slider->setValue(0);
    panel->fdSlider = slider;

    engine::Button* open =
        PanelTemplates::AddButton(box, "OpenBtn", Vector2(0, -240), Vector2(300, 86), RewardArt::kGreen);
    panel->fdBtnText = RewardArt::AddText(open->transform(), "Label", Vector2(0, 0), Vector2(280, 76), 34);
    panel->openBtn = open;
}

}  // namespace toyfront
