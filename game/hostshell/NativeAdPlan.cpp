/*
 * Turns the first advert of a record into a plan that can be drawn without going back to the
 * record. For copies the texts, close area and click flags, then lets LayoutOf choose the layout,
 * which decides what goes into pictures. show is set last, so a plan returned early may already
 * hold texts and a layout but still must not be drawn.
 */
#include "game/hostshell/NativeAdPlan.h"

namespace toyfront {

// Codes 102 to 109 listed here share the layout of the code 100 lower: 103 and 3 both give
// BigImage.
NativeAdPlan::Layout NativeAdPlan::LayoutOf(int creativeType) {
    switch (creativeType) {
        case 2:
        case 3:
        case 4:
        case 102:
        case 103:
        case 104:
            return Layout::BigImage;
        case 6:
        case 9:
        case 106:
        case 109:
            return Layout::Video;
        case 7:
        case 107:
            return Layout::SmallImage;
        case 8:
        case 108:
            return Layout::ThreeImages;
        default:
            return Layout::None;  // 5, 105 and anything else: text only
    }
}

std::string NativeAdPlan::MiniIconPicture(const TarnelNaviteAdItem& item) {
    if (!item.icon.empty()) return item.icon;
    return item.imgUrlList.empty() ? std::string() : item.imgUrlList.front();
}

NativeAdPlan NativeAdPlan::For(const TarnelNaviteAdData& data, int threeImageSlots) {
    NativeAdPlan plan;
    if (data.code != 200 || data.adList.empty()) return plan;
    const TarnelNaviteAdItem& ad = data.adList.front();
    plan.adId = ad.adId;
    plan.title = ad.title;
    plan.source = ad.source;
    plan.button = ad.clickBtnTxt;
    const TarnelADConfig& c = data.config;
    plan.closeSize =
        engine::Vector2(static_cast<float>(c.closeBtnWidth), static_cast<float>(c.closeBtnHeight));
    // y changes sign because the record counts it downward and the plan upward: closePosY 30
    // becomes -30.
    plan.closePosition = engine::Vector2(static_cast<float>(c.closePosX), -static_cast<float>(c.closePosY));
    // Outside test mode only the alpha drops to 0; size and position stay set.
    plan.closeColour = engine::Color(0.f, 1.f, 34.f / 255.f, c.isTest ? 120.f / 255.f : 0.f);
    plan.textClicks = c.isTextBtn;
    plan.closeBgClicks = c.closeBgBtn;
    plan.layout = LayoutOf(ad.creativeType);
    const std::string first = ad.imgUrlList.empty() ? std::string() : ad.imgUrlList.front();
    switch (plan.layout) {
        case Layout::BigImage:
        case Layout::Video:
            if (first.empty()) return plan;  // the picture is the advert: nothing without it
            plan.pictures = {first};
            break;
        case Layout::SmallImage:
            plan.pictures = {first};  // shown without a picture when there is none
            break;
        case Layout::ThreeImages:
            if (ad.imgUrlList.empty()) return plan;
            // The first image fills two slots: images a, b, c with three slots give a, a, b, c,
            // and a alone gives a, a.
            plan.pictures.push_back(first);
            for (int i = 0; i < threeImageSlots && i < static_cast<int>(ad.imgUrlList.size()); ++i)
                plan.pictures.push_back(ad.imgUrlList[static_cast<std::size_t>(i)]);
            break;
        case Layout::None:
            break;
    }
    plan.show = true;
    return plan;
}

}  // namespace toyfront
