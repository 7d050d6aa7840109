/*
 * Turns an icon name into a symbol and a medal colour through one table. Symbol, HasArt and
 * MedalColor all go through Find, so an unlisted name gets its picture and its colour from the
 * same fallback row. HasArt repeats the lookup that Symbol makes, which lets a caller know whether
 * it will get art or a drawn symbol.
 */
#include "game/achievements/AchievementIcons.h"

#include "engine/render/SpriteFactory.h"
#include "game/scenes/InterfaceArt.h"

namespace toyfront {

namespace {

struct Icon {
    const char* name;       // also the interface art's picture name
    engine::IconKind kind;  // the symbol drawn in code when the art is not loaded
    engine::Color medal;
};

const std::vector<Icon>& Icons() {
    static const std::vector<Icon> icons = {
        {"coin", engine::IconKind::Coin, engine::Color(0.93f, 0.71f, 0.16f)},
        {"star", engine::IconKind::Star, engine::Color(0.86f, 0.33f, 0.24f)},
        {"rank", engine::IconKind::ArrowUp, engine::Color(0.25f, 0.62f, 0.36f)},
        {"plus", engine::IconKind::Plus, engine::Color(0.22f, 0.49f, 0.80f)},
        {"trophy", engine::IconKind::Check, engine::Color(0.45f, 0.36f, 0.72f)},
        {"heart", engine::IconKind::Heart, engine::Color(0.80f, 0.30f, 0.52f)},
        {"target", engine::IconKind::Gear, engine::Color(0.45f, 0.50f, 0.56f)},
        {"soldier", engine::IconKind::Play, engine::Color(0.16f, 0.60f, 0.64f)},
    };
    return icons;
}

const Icon& Find(const std::string& name) {
    for (const Icon& i : Icons())
        if (name == i.name) return i;
    // Index 1 is the star row, so the star has to stay second in the table.
    return Icons()[1];
}

}  // namespace

const std::vector<std::string>& AchievementIcons::Names() {
    // Built from the table on the first call, so a new row appears here without a second edit.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Icon& i : Icons()) n.push_back(i.name);
        return n;
    }();
    return names;
}

std::shared_ptr<engine::Sprite> AchievementIcons::Symbol(const std::string& name) {
    // The pointer shares an empty owner: dropping it never deletes the sprite, and the art must
    // stay loaded while it is in use.
    if (engine::Sprite* art = InterfaceArt::Find(Find(name).name))
        return std::shared_ptr<engine::Sprite>(std::shared_ptr<engine::Sprite>(), art);
    return engine::SpriteFactory::Icon(Find(name).kind, 96);
}

bool AchievementIcons::HasArt(const std::string& name) {
    return InterfaceArt::Find(Find(name).name) != nullptr;
}

engine::Color AchievementIcons::MedalColor(const std::string& name) {
    return Find(name).medal;
}

}  // namespace toyfront
