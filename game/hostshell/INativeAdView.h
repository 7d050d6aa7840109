#pragma once
// What the receiver needs of the full native-advert view of a scene: the view component
// (ADCanvasInfo) implements it beside engine::Behaviour, and the receiver finds it among the
// live objects when "callNaviteData" or "hideNavite" arrives.
#include "game/hostshell/TarnelNaviteAdData.h"

namespace toyfront {

class INativeAdView {
public:
    virtual ~INativeAdView() = default;
    // Shows the advert the record describes (a record whose code is not 200 shows nothing).
    virtual void showNativeAD(const TarnelNaviteAdData& data) = 0;
    // Hides and resets the view without a report to the host.
    virtual void onCallNativeClose() = 0;
};

}  // namespace toyfront
