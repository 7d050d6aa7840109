#pragma once
// What the receiver needs of the icon native-advert view of a scene (ADCanvasIconInfo): as the
// full view, plus showing or hiding the view's root for "IconSetActive".
#include "game/hostshell/TarnelNaviteAdData.h"

namespace toyfront {

class INativeAdIconView {
public:
    virtual ~INativeAdIconView() = default;
    virtual void showNativeAD(const TarnelNaviteAdData& data) = 0;
    virtual void onCallNativeClose() = 0;
    virtual void setIconShow(bool show) = 0;
};

}  // namespace toyfront
