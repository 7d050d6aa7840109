/*
 * Gives the menus one place to read the selected side and to write labels, pictures and visibility
 * without checking each widget first. Side data comes from the PlayerData singleton or the
 * GameSetup content, and an index outside its list gives a neutral result instead of a bad read.
 * Pictures try a named resource first and fall back to a drawn sprite; ShowFlag tints its disc
 * through SideColor.
 */
#include "game/menus/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/GameSetup.h"

namespace toyfront {

namespace {
constexpr const char* kSideEn[] = {"Norse Division", "Backyard Troops", "Couch Coalition"};
constexpr const char* kSideZh[] = {"突袭部队", "特种部队", "越野部队"};
}  // namespace

// The result points into the profile's countrys vector, so it must not be kept across a change
// that reallocates or replaces that vector.
Country* MenuWidgets::SelectedSide() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return nullptr;
    if (pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size())) {
        engine::Log::Error("menus: no side ", pd->selectedCountry, " among ", pd->countrys.size());
        return nullptr;
    }
    return &pd->countrys[static_cast<std::size_t>(pd->selectedCountry)];
}

void MenuWidgets::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->setText(value);
}

void MenuWidgets::SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void MenuWidgets::ShowAvatar(engine::Image* image, const std::string& path, bool hero) {
    if (!image) return;
    // An empty path skips the lookup and ends at the drawn token, just as a failed Find does.
    if (engine::Sprite* sprite = path.empty() ? nullptr : engine::Resources::Find<engine::Sprite>(path)) {
        image->setSprite(sprite);
        return;
    }
    image->setSprite(hero ? engine::SpriteFactory::Icon(engine::IconKind::Star, 96)
                          : engine::SpriteFactory::Circle(96));
}

engine::Color MenuWidgets::SideColor(int side) {
    const GameContent& c = GameSetup::content();
    if (side >= 0 && side < static_cast<int>(c.sides.size()))
        return c.sides[static_cast<std::size_t>(side)].colour;
    return engine::Color::gray();
}

void MenuWidgets::ShowFlag(engine::Image* image, int side) {
    if (!image) return;
    PlayerData* pd = PlayerData::instance;
    const std::string path = pd && side >= 0 && side < static_cast<int>(pd->countrys.size())
                                 ? pd->countrys[static_cast<std::size_t>(side)].flagSprite
                                 : std::string();
    if (engine::Sprite* sprite = path.empty() ? nullptr : engine::Resources::Find<engine::Sprite>(path)) {
        image->setSprite(sprite);
        // White clears the side tint that an earlier disc fallback may have left on this same
        // image.
        image->setColor(engine::Color::white());
        return;
    }
    image->setSprite(engine::SpriteFactory::Circle(128));
    image->setColor(SideColor(side));
}

bool MenuWidgets::IsSideName(std::string_view name) {
    // Only the English names match, and the comparison is exact, case included.
    for (const char* n : kSideEn)
        if (name == n) return true;
    return false;
}

std::string MenuWidgets::SideName(int side) {
    // Sides 0 to 2 are named from the fixed tables even without a profile; side 3 needs a fourth
    // countrys entry.
    if (side >= 0 && side < 3) return AdShow::AdFanYi(kSideZh[side], kSideEn[side]);
    PlayerData* pd = PlayerData::instance;
    if (pd && side >= 0 && side < static_cast<int>(pd->countrys.size()))
        return pd->countrys[static_cast<std::size_t>(side)].name;
    return {};
}

}  // namespace toyfront
