#pragma once
// What a native-advert record asks a view to draw, worked out apart from any widget: whether it
// is shown (and reported) at all, the picture layout and the address of each picture slot, the
// texts, the close area and the two click flags. Both native-advert views draw from it.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/hostshell/TarnelNaviteAdData.h"

namespace toyfront {

struct NativeAdPlan {
    enum class Layout { None, BigImage, SmallImage, ThreeImages, Video };

    // False: nothing is shown and nothing reported (code not 200, no advert, or a layout whose
    // picture is missing).
    bool show = false;
    Layout layout = Layout::None;
    // Picture addresses by slot: BigImage, SmallImage and Video one (SmallImage may be empty);
    // ThreeImages the group's own picture first, then one per image.
    std::vector<std::string> pictures;
    std::string adId, title, source, button;
    // The close area: size and position (x right, y up from the card's top-right corner),
    // canvas units; visible only in test.
    engine::Vector2 closeSize, closePosition;
    engine::Color closeColour;
    bool textClicks = false;     // a tap on the text group counts as an advert click
    bool closeBgClicks = false;  // a tap on the close area counts as an advert click

    // The plan of the full view: layouts by creativeType.
    static NativeAdPlan For(const TarnelNaviteAdData& data, int threeImageSlots = 3);
    // The layout of a creativeType.
    static Layout LayoutOf(int creativeType);
    // The mini icon of the icon view (icon type 2): its picture is the advert's icon, or its
    // first image when the icon is "".
    static std::string MiniIconPicture(const TarnelNaviteAdItem& item);
};

}  // namespace toyfront
