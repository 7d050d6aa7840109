#pragma once
// One native advert as the host shell describes it (an entry of TarnelNaviteAdData::adList).
// desc, videoUrlList, videoRatio, logoUrl and interactionType are carried but not drawn.
#include <string>
#include <vector>

namespace toyfront {

struct TarnelNaviteAdItem {
    std::string adId;
    std::string title;
    std::string desc;
    std::string source;
    std::string icon;
    std::vector<std::string> imgUrlList;
    std::vector<std::string> videoUrlList;
    std::vector<std::string> videoRatio;
    std::string logoUrl;
    std::string clickBtnTxt;
    int creativeType = 0;
    int interactionType = 0;

    bool operator==(const TarnelNaviteAdItem&) const = default;
};

}  // namespace toyfront
