/*
 * Fills a card of scene objects with an advert record from the host and reports back what the
 * player does with it. Start sizes the canvas and wires the buttons; showNativeAD clears the card,
 * asks NativeAdPlan what to draw, fills the texts and slots, then starts the picture downloads.
 * _generation ties a download to the advert that asked for it, and _downloads holds the ids to
 * cancel when the card is cleared or the view destroyed. The advert's id stays in adId, which
 * Report sends with an operation.
 */
#include "game/hostshell/ADCanvasInfo.h"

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
#include "game/hostshell/HostJson.h"
#include "game/hostshell/NativeAdPicture.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Log;

// Gathers the view's fields into the record that NativeAdCard's Reset and Fill work on. A part
// added to the card needs a line both here and in SetCard, or it is lost in one direction.
NativeAdCard ADCanvasInfo::Card() const {
    NativeAdCard c;
    c.root = NativeAd;
    c.imageGroup = AdImageGroup;
    c.image = AdImage;
    c.textGroup = AdTextGroup;
    c.smallGroup = AdSmallGroup;
    c.smallImage = AdSmallImage;
    c.threeGroup = AdThreeGroup;
    c.threeImages = AdThreeImages;
    c.videoGroup = AdVideoGroup;
    c.video = Advideo;
    c.closeBtn = AdCloseBtn;
    c.closeIcon = AdCloseIcon;
    c.actionBtn = AdBtn;
    c.actionText = AdBtnText;
    c.downloadBtn = AdDownloadBtn;
    c.source = AdSourceText;
    c.title = AdTitle;
    return c;
}

void ADCanvasInfo::SetCard(const NativeAdCard& c) {
    NativeAd = c.root;
    AdImageGroup = c.imageGroup;
    AdImage = c.image;
    AdTextGroup = c.textGroup;
    AdSmallGroup = c.smallGroup;
    AdSmallImage = c.smallImage;
    AdThreeGroup = c.threeGroup;
    AdThreeImages = c.threeImages;
    AdVideoGroup = c.videoGroup;
    Advideo = c.video;
    AdCloseBtn = c.closeBtn;
    AdCloseIcon = c.closeIcon;
    AdBtn = c.actionBtn;
    AdBtnText = c.actionText;
    AdDownloadBtn = c.downloadBtn;
    AdSourceText = c.source;
    AdTitle = c.title;
}

void ADCanvasInfo::Start() {
    if (auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>()) {
        // A 1920 x 1080 screen takes the 1024 x 576 reference with match 1. Equal sides fail the
        // comparison, so a square screen takes the portrait values.
        const bool landscape = engine::Screen::width() > engine::Screen::height();
        scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        scaler->setMatchWidthOrHeight(landscape ? 1.f : 0.f);
        scaler->setReferenceResolution(landscape ? engine::Vector2(1024, 576) : engine::Vector2(576, 1024));
    }
    engine::Ref<ADCanvasInfo> self(this);
    // A card without one of the buttons is still usable, as null is skipped. The handlers hold a
    // Ref and test it on the tap, so a tap after the view is gone does nothing.
    auto bind = [&](engine::Button* b, void (ADCanvasInfo::*handler)()) {
        if (b)
            b->onClick += [self, handler] {
                if (ADCanvasInfo* v = self.get()) (v->*handler)();
            };
    };
    bind(AdBtn.get(), &ADCanvasInfo::clickNativeBtn);
    bind(AdDownloadBtn.get(), &ADCanvasInfo::onNativeDownload);
    bind(AdCloseBtn.get(), &ADCanvasInfo::clickNativeCloseBg);
    // The icon is held as an Image, so its button is looked up on the same object; if there is
    // none, bind gets null and skips it.
    if (engine::Image* icon = AdCloseIcon.get())
        bind(icon->gameObject()->GetComponent<engine::Button>(), &ADCanvasInfo::onNativeClose);
    if (engine::GameObject* texts = AdTextGroup.get())
        bind(texts->GetComponent<engine::Button>(), &ADCanvasInfo::clickNativeTextGroup);
}

void ADCanvasInfo::OnDestroy() {
    for (auto id : _downloads) NativeAdPicture::Cancel(id);
    _downloads.clear();
}

// Raising _generation makes a picture callback that still runs after the cancel fail its
// comparison, so it can't draw into the cleared card. adId is left alone, which onNativeClose
// relies on.
void ADCanvasInfo::infoNative() {
    ++_generation;
    for (auto id : _downloads) NativeAdPicture::Cancel(id);
    _downloads.clear();
    Card().Reset();
    AdTextGroupBtn = false;
    AdCloseIconBtn = false;
}

void ADCanvasInfo::showNativeAD(const TarnelNaviteAdData& data) {
    infoNative();
    Log::Info("native advert: code ", data.code, ", ", data.adList.size(), " advert(s)");
    // The plan is told how many slots the three-image layout has here, so it can be made for this
    // card.
    const NativeAdPlan plan = NativeAdPlan::For(data, static_cast<int>(AdThreeImages.size()));
    if (!plan.show) return;
    const NativeAdCard card = Card();
    const std::vector<engine::Ref<engine::Image>> slots = card.Fill(plan);
    AdTextGroupBtn = plan.textClicks;
    AdCloseIconBtn = plan.closeBgClicks;
    // Copied into each callback. If one advert loads under generation 1 and the next raises it to
    // 2, a late picture of the first still carries 1 and is dropped.
    const std::uint64_t generation = _generation;
    engine::Ref<ADCanvasInfo> self(this);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Slots and pictures run in parallel: slot i takes pictures[i], so the plan must hold at
        // least as many entries as Fill returns. An empty address leaves its slot as Fill left it.
        const std::string& url = plan.pictures[i];
        if (url.empty()) continue;
        ++num;
        Log::Info("开始加载图片", HostJson::Excerpt(url));
        engine::Ref<engine::Image> slot = slots[i];
        const engine::WebRequest::Id id =
            NativeAdPicture::Load(url, [self, slot, generation](std::shared_ptr<engine::Sprite> sprite) {
                ADCanvasInfo* v = self.get();
                Log::Info("请求完毕", sprite != nullptr);
                if (!v || v->_generation != generation || !sprite) return;
                if (engine::Image* img = slot.get()) {
                    img->setSprite(std::move(sprite));
                    // White leaves the sprite's own colours untinted.
                    img->setColor(engine::Color::white());
                }
                Log::Info("图片加载完成");
            });
        Log::Info("请求中");
        // A zero id is no running download, so there is nothing to cancel later.
        if (id) _downloads.push_back(id);
    }
    if (engine::GameObject* root = NativeAd.get()) root->SetActive(true);
    // Must come before Report, which reads the id from the field.
    adId = plan.adId;
    Report("reportAdShow", false);
}

// With needsAdvert set, a tap made before an advert has given its id is not reported. Shown and
// closed reports go out even with an empty id.
void ADCanvasInfo::Report(const char* operation, bool needsAdvert) {
    if (needsAdvert && adId.empty()) return;
    ClientIdeSystem::Control(operation, adId);
}

// The close that comes from outside the card: it hides and clears like onNativeClose but sends no
// report.
void ADCanvasInfo::onCallNativeClose() {
    if (engine::GameObject* root = NativeAd.get()) root->SetActive(false);
    infoNative();
}

void ADCanvasInfo::clickNativeBtn() {
    Log::Info("点击广告");
    Report("reportAdClick", true);
}

void ADCanvasInfo::onNativeDownload() {
    Log::Info("点击下载按钮");
    Report("startDownload", true);
}

void ADCanvasInfo::onNativeClose() {
    Log::Info("关闭广告");
    if (engine::GameObject* root = NativeAd.get()) root->SetActive(false);
    // Clearing first is fine for the report below, since adId survives it and still names the
    // closed advert.
    infoNative();
    Report("reportAdclose", false);
}

// A tap on the area around the close icon leaves the card open; it counts as an advert click if
// the plan set closeBgClicks, and otherwise is just logged.
void ADCanvasInfo::clickNativeCloseBg() {
    Log::Info("点击关闭");
    if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasInfo::clickNativeTextGroup() {
    Log::Info("点击文字");
    if (AdTextGroupBtn) clickNativeBtn();
}

void ADCanvasInfo::Func() {
    Log::Info("native advert: the video's poster is shown in place of the video");
}

void ADCanvasInfo::BuildTemplate(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->setSortingOrder(900);  // above the panels, below the host's own overlay
    root.AddComponent<engine::CanvasScaler>();
    auto* view = root.AddComponent<ADCanvasInfo>();
    // Start binds the buttons from these fields, so they have to be set before it runs.
    view->SetCard(NativeAdCard::Build(root.transform(), "NativeAd", engine::Vector2(620, 420), true));
}

}  // namespace toyfront
