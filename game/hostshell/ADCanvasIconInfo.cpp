/*
 * Shows one advert at a time, as a mini icon or as a card, and reports what the player does with
 * it. BuildTemplate creates the objects and fills the view's references, Start hooks the buttons
 * to the handlers, and showNativeAD clears the old advert before it fills in the new one. Pictures
 * arrive later through callbacks, which _generation ties to the advert that asked for them.
 * Reports go through Report with the adId that showNativeAD stored last.
 */
#include "game/hostshell/ADCanvasIconInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/IconPlacement.h"
#include "game/hostshell/NativeAdPicture.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"

namespace toyfront {

using engine::Log;
using engine::Vector2;

// Gathers the view's references into the form that the shared card code works on, so Reset and
// Fill act on this view's own objects.
NativeAdCard ADCanvasIconInfo::Card() const {
    NativeAdCard c;
    c.root = Icon_NativeAd;
    c.imageGroup = Icon_AdImageGroup;
    c.image = Icon_AdImage;
    c.textGroup = Icon_AdTextGroup;
    c.smallGroup = Icon_AdSmallGroup;
    c.smallImage = Icon_AdSmallImage;
    c.threeGroup = Icon_AdThreeGroup;
    c.threeImages = Icon_AdThreeImages;
    c.videoGroup = Icon_AdVideoGroup;
    c.video = Icon_Advideo;
    c.closeBtn = Icon_AdCloseBtn;
    c.closeIcon = Icon_AdCloseIcon;
    c.source = Icon_AdSourceText;
    c.title = Icon_AdTitle;
    return c;
}

void ADCanvasIconInfo::Start() {
    // The handlers hold a Ref and look the view up at each click, so a button that outlives the
    // view does nothing instead of calling into a destroyed object.
    engine::Ref<ADCanvasIconInfo> self(this);
    auto bind = [&](engine::Button* b, void (ADCanvasIconInfo::*handler)()) {
        if (b)
            b->onClick += [self, handler] {
                if (ADCanvasIconInfo* v = self.get()) (v->*handler)();
            };
    };
    bind(Icon_AdCloseBtn.get(), &ADCanvasIconInfo::clickNativeCloseBg);
    bind(Icon_miniAdCloseBtn.get(), &ADCanvasIconInfo::clickNativeCloseBg);
    // The crosses are stored as images, so their buttons are looked up on the same objects. They
    // close the advert, while the close areas bound above go to clickNativeCloseBg.
    for (engine::Image* icon : {Icon_AdCloseIcon.get(), Icon_miniAdCloseIcon.get()})
        if (icon) bind(icon->gameObject()->GetComponent<engine::Button>(), &ADCanvasIconInfo::onNativeClose);
    if (engine::GameObject* texts = Icon_AdTextGroup.get())
        bind(texts->GetComponent<engine::Button>(), &ADCanvasIconInfo::clickNativeTextGroup);
    // The mini icon itself is the advert: a tap on it is a click.
    if (engine::GameObject* mini = Icon_miniAD.get())
        bind(mini->GetComponent<engine::Button>(), &ADCanvasIconInfo::clickNativeBtn);
}

void ADCanvasIconInfo::OnDestroy() {
    for (auto id : _downloads) NativeAdPicture::Cancel(id);
    _downloads.clear();
}

// Returns the view to its empty state: both forms hidden, pictures dropped and click switches off.
// It leaves adId alone, which lets onNativeClose report the advert after clearing it, and it does
// not touch the visibility of Icon_NativeGroup.
void ADCanvasIconInfo::infoNative() {
    // Outdates the callbacks of earlier loads, so one that still arrives after the cancelling
    // below is ignored.
    ++_generation;
    for (auto id : _downloads) NativeAdPicture::Cancel(id);
    _downloads.clear();
    if (engine::GameObject* mini = Icon_miniAD.get()) mini->SetActive(false);
    if (engine::GameObject* card = Icon_NativeAd.get()) card->SetActive(false);
    if (engine::Image* img = Icon_miniAdImage.get()) {
        img->setSprite(std::shared_ptr<engine::Sprite>());
        // Zero alpha hides the image while it has no sprite; LoadInto turns it white once the
        // picture is there.
        img->setColor(engine::Color(1, 1, 1, 0));
    }
    Card().Reset();
    AdTextGroupBtn = false;
    AdCloseIconBtn = false;
}

void ADCanvasIconInfo::positionAssay(engine::RectTransform* frame, const TarnelIconAd& icon) {
    if (!frame) return;
    // The size delta equals the frame's size only while its two anchors coincide, as they do after
    // the lines below. A 120 by 120 icon gives a half size of 60 by 60.
    const Vector2 half = frame->sizeDelta() * 0.5f;
    const IconPlacement p = IconPlacement::Compute(
        half, icon,
        Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
    frame->setAnchorMin(p.anchor);
    frame->setAnchorMax(p.anchor);
    frame->setAnchoredPosition(p.position);
}

// Starts one picture download for slot. An empty address is skipped and not counted in num; a
// failed load leaves the slot as it was.
void ADCanvasIconInfo::LoadInto(const std::string& url, engine::Ref<engine::Image> slot) {
    if (url.empty()) return;
    ++num;
    engine::Ref<ADCanvasIconInfo> self(this);
    const std::uint64_t generation = _generation;
    const auto id =
        NativeAdPicture::Load(url, [self, slot, generation](std::shared_ptr<engine::Sprite> sprite) {
            ADCanvasIconInfo* v = self.get();
            // A load begun at generation 3 is dropped once infoNative has moved on to 4; otherwise
            // an old advert's picture could land in the new one's slot.
            if (!v || v->_generation != generation || !sprite) return;
            if (engine::Image* img = slot.get()) {
                img->setSprite(std::move(sprite));
                img->setColor(engine::Color::white());
            }
        });
    if (id) _downloads.push_back(id);
}

// Clears first, so a record with a code other than 200 or with no adverts still removes the
// previous one, without a report. Only the first advert in the list is used.
void ADCanvasIconInfo::showNativeAD(const TarnelNaviteAdData& data) {
    infoNative();
    if (data.code != 200 || data.adList.empty()) return;
    const TarnelNaviteAdItem& ad = data.adList.front();
    if (engine::Text* t = Icon_AdSourceText.get()) t->setText(ad.source);
    if (engine::Text* t = Icon_AdTitle.get()) t->setText(ad.title);
    // Both forms are placed, although only one of them is switched on below.
    for (engine::GameObject* frame : {Icon_NativeAd.get(), Icon_miniAD.get()})
        if (frame) positionAssay(engine::RectTransform::Require(frame), data.icon);
    // Has to follow infoNative, which sets both switches to false.
    AdTextGroupBtn = data.config.isTextBtn;
    AdCloseIconBtn = data.config.closeBgBtn;
    const NativeAdPlan plan = NativeAdPlan::For(data, static_cast<int>(Icon_AdThreeImages.size()));
    if (data.icon.type == 2) {
        if (engine::Button* close = Icon_miniAdCloseBtn.get()) {
            auto* rt = engine::RectTransform::Require(close->gameObject());
            rt->setSizeDelta(plan.closeSize);
            rt->setAnchoredPosition(plan.closePosition);
            if (auto* look = close->gameObject()->GetComponent<engine::Image>())
                look->setColor(plan.closeColour);
        }
        LoadInto(NativeAdPlan::MiniIconPicture(ad), Icon_miniAdImage);
        if (engine::GameObject* mini = Icon_miniAD.get()) mini->SetActive(true);
    } else {
        // Leaves before the group is shown, adId is replaced or anything is reported.
        if (!plan.show) return;
        const std::vector<engine::Ref<engine::Image>> slots = Card().Fill(plan);
        // Slots and pictures pair up by index, so Fill must not return more slots than the plan
        // has pictures.
        for (std::size_t i = 0; i < slots.size(); ++i) LoadInto(plan.pictures[i], slots[i]);
        if (engine::GameObject* card = Icon_NativeAd.get()) card->SetActive(true);
    }
    if (engine::GameObject* group = Icon_NativeGroup.get()) group->SetActive(true);
    // Stored before the report, because Report sends the member and would otherwise name the
    // previous advert.
    adId = ad.adId;
    Report("icon_reportAdShow", false);
}

void ADCanvasIconInfo::Report(const char* operation, bool needsAdvert) {
    // Clicks and downloads are dropped while no advert id is known; the shown and closed reports
    // go out even with an empty id.
    if (needsAdvert && adId.empty()) return;
    ClientIdeSystem::Control(operation, adId);
}

// Closes without a report, unlike onNativeClose, which does the same clearing and then sends one.
void ADCanvasIconInfo::onCallNativeClose() {
    if (engine::GameObject* group = Icon_NativeGroup.get()) group->SetActive(false);
    infoNative();
}

void ADCanvasIconInfo::setIconShow(bool show) {
    // Switches only the group, so the advert, its id and its running downloads survive being
    // hidden and come back unchanged.
    if (engine::GameObject* group = Icon_NativeGroup.get()) group->SetActive(show);
}

void ADCanvasIconInfo::clickNativeBtn() {
    Log::Info("点击广告");
    Report("icon_reportAdClick", true);
}

void ADCanvasIconInfo::onNativeDownload() {
    Log::Info("点击下载按钮");
    Report("icon_startDownload", true);
}

void ADCanvasIconInfo::onNativeClose() {
    Log::Info("关闭广告");
    if (engine::GameObject* group = Icon_NativeGroup.get()) group->SetActive(false);
    infoNative();
    Report("icon_reportAdclose", false);
}

void ADCanvasIconInfo::clickNativeCloseBg() {
    Log::Info("点击关闭");
    // The area around the cross counts as a click on the advert only if the record's closeBgBtn is
    // set; otherwise the tap is just logged.
    if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasIconInfo::clickNativeTextGroup() {
    Log::Info("点击文字");
    if (AdTextGroupBtn) clickNativeBtn();
}

// Builds the whole view under root. The references must be filled before Start runs, because Start
// skips any button it does not find and does not try again.
void ADCanvasIconInfo::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->setSortingOrder(890);
    root.AddComponent<engine::CanvasScaler>();  // constant pixel size
    auto* view = root.AddComponent<ADCanvasIconInfo>();

    engine::GameObject* group =
        PanelTemplates::AddChild(root.transform(), "Icon_NativeGroup", Vector2(0, 0), Vector2(0, 0));
    auto* groupRect = engine::RectTransform::Require(group);
    // Anchors at opposite corners with a zero size stretch the group over the whole canvas.
    groupRect->setAnchorMin(Vector2(0, 0));
    groupRect->setAnchorMax(Vector2(1, 1));
    view->Icon_NativeGroup = group;

    // The mini icon: a round-cornered picture with its own close area and cross.
    engine::Button* mini = PanelTemplates::AddButton(group->transform(), "Icon_miniAD", Vector2(0, 0),
                                                     Vector2(120, 120), Color(0.97f, 0.96f, 0.93f, 1));
    auto* picture =
        PanelTemplates::AddChild(mini->transform(), "Icon_miniAdImage", Vector2(0, 0), Vector2(108, 108))
            ->AddComponent<engine::Image>();
    picture->setPreserveAspect(true);
    // The picture takes no taps itself, so they reach the mini icon's button beneath it.
    picture->setRaycastTarget(false);
    view->Icon_miniAdImage = picture;
    engine::GameObject* closeGo =
        PanelTemplates::AddChild(mini->transform(), "Icon_miniAdCloseBtn", Vector2(0, 0), Vector2(36, 36));
    auto* closeRect = engine::RectTransform::Require(closeGo);
    // Anchors and pivot share the top right corner, so the area grows inwards from there when
    // showNativeAD changes its size.
    closeRect->setAnchorMin(Vector2(1, 1));
    closeRect->setAnchorMax(Vector2(1, 1));
    closeRect->setPivot(Vector2(1, 1));
    // Alpha 0 makes the area invisible but still gives the button a graphic to be hit on;
    // showNativeAD recolours it from the plan.
    closeGo->AddComponent<engine::Image>()->setColor(Color(0, 1, 34.f / 255, 0));
    view->Icon_miniAdCloseBtn = closeGo->AddComponent<engine::Button>();
    engine::Button* cross = PanelTemplates::AddButton(mini->transform(), "Icon_miniAdCloseIcon",
                                                      Vector2(46, 46), Vector2(26, 26), Color(0, 0, 0, 0.5f));
    RewardArt::AddIcon(cross->transform(), engine::IconKind::Close, Vector2(0, 0), 18, Color::white());
    view->Icon_miniAdCloseIcon = cross->gameObject()->GetComponent<engine::Image>();
    mini->gameObject()->SetActive(false);
    view->Icon_miniAD = mini->gameObject();

    const NativeAdCard c = NativeAdCard::Build(group->transform(), "Icon_NativeAd", Vector2(360, 250), false);
    // Card() reads these fields back in the same pairing, so a part added to the card needs a line
    // in both places.
    view->Icon_NativeAd = c.root;
    view->Icon_AdImageGroup = c.imageGroup;
    view->Icon_AdImage = c.image;
    view->Icon_AdTextGroup = c.textGroup;
    view->Icon_AdSmallGroup = c.smallGroup;
    view->Icon_AdSmallImage = c.smallImage;
    view->Icon_AdThreeGroup = c.threeGroup;
    view->Icon_AdThreeImages = c.threeImages;
    view->Icon_AdVideoGroup = c.videoGroup;
    view->Icon_Advideo = c.video;
    view->Icon_AdCloseBtn = c.closeBtn;
    view->Icon_AdCloseIcon = c.closeIcon;
    view->Icon_AdSourceText = c.source;
    view->Icon_AdTitle = c.title;
    // Stays off until showNativeAD or setIconShow switches it on.
    group->SetActive(false);
}

}  // namespace toyfront
