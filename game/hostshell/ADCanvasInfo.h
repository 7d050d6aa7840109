#pragma once
// The full native-advert view: a card with one of four picture layouts (big image, small image,
// three images, video poster), the host's texts, an action button, a download button and a close
// area sized by the advert, drawn from the record the host sends with "callNaviteData". It
// reports to the host when the advert is shown, clicked, downloaded or closed.
//
// Pictures are downloaded (NativeAdPicture) and fill their slots when they arrive; a picture that
// arrives after the card was cleared or given a newer advert is dropped. A video advert shows its
// poster picture: no video is played.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/WebRequest.h"
#include "game/hostshell/INativeAdView.h"
#include "game/hostshell/NativeAdCard.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class ADCanvasInfo final : public engine::Behaviour, public INativeAdView {
public:
    engine::Ref<engine::GameObject> NativeAd;
    engine::Ref<engine::GameObject> AdImageGroup;
    engine::Ref<engine::Image> AdImage;
    engine::Ref<engine::GameObject> AdTextGroup;
    engine::Ref<engine::GameObject> AdSmallGroup;
    engine::Ref<engine::Image> AdSmallImage;
    engine::Ref<engine::GameObject> AdThreeGroup;
    std::vector<engine::Ref<engine::Image>> AdThreeImages;
    engine::Ref<engine::GameObject> AdVideoGroup;
    engine::Ref<engine::Image> Advideo;
    engine::Ref<engine::Button> AdCloseBtn;
    engine::Ref<engine::Image> AdCloseIcon;
    engine::Ref<engine::Button> AdBtn;
    engine::Ref<engine::Text> AdBtnText;
    engine::Ref<engine::Button> AdDownloadBtn;
    engine::Ref<engine::Text> AdSourceText;
    engine::Ref<engine::Text> AdTitle;
    bool AdTextGroupBtn = false;  // a tap on the text group is an advert click
    bool AdCloseIconBtn = false;  // a tap on the close area is an advert click
    std::string adId;
    int num = 0;  // picture downloads started

    void Start() override;
    void OnDestroy() override;

    void showNativeAD(const TarnelNaviteAdData& data) override;
    // Clears the card: groups hidden, flags off, texts and pictures gone, downloads dropped.
    void infoNative();
    void onCallNativeClose() override;

    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void clickNativeCloseBg();
    void clickNativeTextGroup();
    // Would start the video player; the poster stands in for it.
    void Func();

    // The view on its own canvas (landscape 1024 x 576 reference), card hidden.
    static void BuildTemplate(engine::GameObject& root);

private:
    NativeAdCard Card() const;
    void SetCard(const NativeAdCard& card);
    void Report(const char* operation, bool needsAdvert);

    std::uint64_t _generation = 0;
    std::vector<engine::WebRequest::Id> _downloads;
};

}  // namespace toyfront
