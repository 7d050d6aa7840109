#pragma once
// Small helpers the classic menus share: the selected side, label and picture writes that
// tolerate a missing widget, and the three side names in both languages.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class Country;

class MenuWidgets {
public:
    // The profile's selected side, or null (logged) when the profile cannot name one.
    static Country* SelectedSide();
    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
    static void SetShown(engine::Component* c, bool shown);
    // A unit type's card picture: its avatar resource, else a drawn token (a star for the hero).
    static void ShowAvatar(engine::Image* image, const std::string& path, bool hero);
    // A side's flag: its flag resource, else a disc in the side's colour.
    static void ShowFlag(engine::Image* image, int side);
    static engine::Color SideColor(int side);

    // The side names fixed in the menus: English and Chinese for sides 0 to 2.
    static bool IsSideName(std::string_view name);
    // The name of side 0..2 in the current language; other sides: the profile's name or "".
    static std::string SideName(int side);
};

}  // namespace toyfront
