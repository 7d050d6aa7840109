#pragma once
// The icon native-advert view: either a mini icon (icon type 2) or a small native card without an
// action button, placed on the screen by the advert's icon record (IconPlacement), drawn from the
// record the host sends with "callIconNaviteData". It reports shown, clicked, downloaded and
// closed with the "icon_" operations. Its canvas keeps a constant pixel size, so placements are
// screen pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/WebRequest.h"
#include "game/hostshell/INativeAdIconView.h"
#include "game/hostshell/NativeAdCard.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace toyfront {

class ADCanvasIconInfo final : public engine::Behaviour, public INativeAdIconView {
public:
    engine::Ref<engine::GameObject> Icon_NativeGroup;
    engine::Ref<engine::GameObject> Icon_miniAD;
    engine::Ref<engine::Image> Icon_miniAdImage;
    engine::Ref<engine::Button> Icon_miniAdCloseBtn;
    engine::Ref<engine::Image> Icon_miniAdCloseIcon;
    engine::Ref<engine::GameObject> Icon_NativeAd;
    engine::Ref<engine::GameObject> Icon_AdImageGroup;
    engine::Ref<engine::Image> Icon_AdImage;
    engine::Ref<engine::GameObject> Icon_AdTextGroup;
    engine::Ref<engine::GameObject> Icon_AdSmallGroup;
    engine::Ref<engine::Image> Icon_AdSmallImage;
    engine::Ref<engine::GameObject> Icon_AdThreeGroup;
    std::vector<engine::Ref<engine::Image>> Icon_AdThreeImages;
    engine::Ref<engine::GameObject> Icon_AdVideoGroup;
    engine::Ref<engine::Image> Icon_Advideo;
    engine::Ref<engine::Button> Icon_AdCloseBtn;
    engine::Ref<engine::Image> Icon_AdCloseIcon;
    engine::Ref<engine::Text> Icon_AdSourceText;
    engine::Ref<engine::Text> Icon_AdTitle;
    bool AdTextGroupBtn = false;
    bool AdCloseIconBtn = false;
    std::string adId;
    int num = 0;

    void Start() override;
    void OnDestroy() override;

    void showNativeAD(const TarnelNaviteAdData& data) override;
    void infoNative();
    void onCallNativeClose() override;
    void setIconShow(bool show) override;
    // Places frame by the icon record on the current screen.
    static void positionAssay(engine::RectTransform* frame, const TarnelIconAd& icon);

    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void clickNativeCloseBg();
    void clickNativeTextGroup();

    static void BuildTemplate(engine::GameObject& root);

private:
    NativeAdCard Card() const;
    void Report(const char* operation, bool needsAdvert);
    void LoadInto(const std::string& url, engine::Ref<engine::Image> slot);

    std::uint64_t _generation = 0;
    std::vector<engine::WebRequest::Id> _downloads;
};

}  // namespace toyfront
