#pragma once
// The profile menu (menu 7): the rank the player level gives in each side's series, the side
// names, wins and losses, coins earned and spent, the favourite side and the way to the next rank.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace toyfront {

class ProfileMenu : public engine::Behaviour {
public:
    static constexpr const char* kNameFile = "ranks.json";

    engine::Ref<engine::Text> rankSever, ranksDvor, ranksDivan;
    engine::Ref<engine::Text> sideSever, sideDvor, sideDivan;
    engine::Ref<engine::Text> winCountText, loseCountText, earnMoneyText, spendMoneyText;
    engine::Ref<engine::Image> favoriteCountryImage;
    engine::Ref<engine::Text> toNextRankText;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::Slider> expSlider;

    void Fill();
    // Rank titles and side names in the current language; any other text in capitals.
    static std::string LanguageEnToCh(std::string_view name);
    // The side played most (the later side on a tie; the last side when none was played).
    static int FavoriteCountry();
    // The rank title of series `ranks` at the player's level (clamped into the series).
    static std::string RankAt(const std::vector<std::string>& ranks, int level);
    void SetFavoriteCountryImage();
    void SetToNextRankData();

    void OnEnable() override { Fill(); }
};

}  // namespace toyfront
