#pragma once
// Dresses a unit of the player's army in the worn skin (SkinCatalog::Worn): two bands round its
// body and a rim round its turret, as toy parts of their own over the side's plastic. Skin 0
// adds nothing. A unit is dressed once; a second call changes nothing.
namespace engine {
class GameObject;
}

namespace toyfront {

class SkinLook {
public:
    static constexpr const char* kPartPrefix = "SkinTrim";
    static void Apply(engine::GameObject* unit);
};

}  // namespace toyfront
