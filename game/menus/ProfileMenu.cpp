/*
 * Fills the player's statistics page from PlayerData each time the menu is enabled. Fill picks a
 * rank title from each series by player level, passes titles and side names through the
 * translation table, then updates the favourite flag and the progress towards the next rank. The
 * rank name table is loaded once and shared; a missing profile leaves the widgets as they were.
 */
#include "game/menus/ProfileMenu.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuWidgets.h"
#include "game/panels/LanguageNameTable.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// The table loads on first use and stays for the program's run, so a failed load is logged once
// and not tried again.
const LanguageNameTable& RankNames() {
    static const LanguageNameTable table = [] {
        LanguageNameTable t;
        std::string error;
        if (!LanguageNameTable::Load(LanguageNameTable::Directory() / ProfileMenu::kNameFile, t, error))
            engine::Log::Error("rank names: ", error, "; the profile stays English");
        return t;
    }();
    return table;
}

}  // namespace

// The scan decides whether the name is known at all, and the table's own lookup runs only on a
// hit. With no entries loaded, every name comes back in capitals.
std::string ProfileMenu::LanguageEnToCh(std::string_view name) {
    for (const LanguageNameTable::Entry& e : RankNames().entries())
        if (e.en == name) return RankNames().LanguageEnToCh(name);
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string ProfileMenu::RankAt(const std::vector<std::string>& ranks, int level) {
    if (ranks.empty()) return {};
    // A stored level of 0 (a run that ended before its first save) or one past the series
    // still names a rank: the nearest one.
    const int index = std::clamp(level - 1, 0, static_cast<int>(ranks.size()) - 1);
    // In a series of 5, levels 0 and 1 both give index 0, and level 9 gives index 4.
    return ranks[static_cast<std::size_t>(index)];
}

void ProfileMenu::Fill() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    MenuWidgets::SetText(rankSever, LanguageEnToCh(RankAt(pd->ranksSever, pd->playerLevel)));
    MenuWidgets::SetText(ranksDvor, LanguageEnToCh(RankAt(pd->ranksDvor, pd->playerLevel)));
    MenuWidgets::SetText(ranksDivan, LanguageEnToCh(RankAt(pd->ranksDivan, pd->playerLevel)));
    const engine::Ref<engine::Text>* sideLabels[] = {&sideSever, &sideDvor, &sideDivan};
    for (int i = 0; i < 3; ++i)
        if (i < static_cast<int>(pd->countrys.size()))
            MenuWidgets::SetText(*sideLabels[i],
                                 LanguageEnToCh(pd->countrys[static_cast<std::size_t>(i)].name));
    MenuWidgets::SetText(winCountText, std::to_string(pd->countWins));
    MenuWidgets::SetText(loseCountText, std::to_string(pd->countLose));
    MenuWidgets::SetText(earnMoneyText, std::to_string(pd->earnedGoldForAchievement));
    MenuWidgets::SetText(spendMoneyText, std::to_string(pd->spendedGoldForAchievement));
    SetFavoriteCountryImage();
    SetToNextRankData();
}

int ProfileMenu::FavoriteCountry() {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->countrys.empty()) return -1;
    int best = 0;
    // With battle counts 4, 7 and 7, the >= moves best from 0 to 1 and then to 2.
    for (std::size_t i = 1; i < pd->countrys.size(); ++i)
        if (pd->countrys[i].battlesCount >= pd->countrys[static_cast<std::size_t>(best)].battlesCount)
            best = static_cast<int>(i);
    return best;
}

void ProfileMenu::SetFavoriteCountryImage() {
    const int side = FavoriteCountry();
    if (side >= 0) MenuWidgets::ShowFlag(favoriteCountryImage.get(), side);
}

void ProfileMenu::SetToNextRankData() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    // At the top level there is no next rank, so the caption, experience text and slider are
    // hidden and their values left alone.
    const bool last = pd->playerLevel >= pd->playerMaxLevel;
    for (engine::Component* c :
         {static_cast<engine::Component*>(toNextRankText.get()),
          static_cast<engine::Component*>(expText.get()), static_cast<engine::Component*>(expSlider.get())})
        MenuWidgets::SetShown(c, !last);
    if (last) return;
    // The requirement grows by a fixed step per level: with a start of 100 and a step of 50, level
    // 3 needs 100 + 50 * 2 = 200, and 80 points put the slider at 0.4.
    const int need = pd->playerStartLevelExpCount + pd->playerStepLevelExpCount * (pd->playerLevel - 1);
    MenuWidgets::SetText(expText, std::to_string(pd->playerExp) + "/" + std::to_string(need) + " exp.");
    if (engine::Slider* s = expSlider.get())
        s->setValue(need > 0 ? static_cast<float>(pd->playerExp) / static_cast<float>(need) : 0.f);
}

}  // namespace toyfront
