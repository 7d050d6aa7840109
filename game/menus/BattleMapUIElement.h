#pragma once
// One opposing side on the battle map: a tap makes it the enemy and opens the level choice at
// the group of battles that holds the next open mission against it. Its blinker pulses while it
// can be tapped.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class Blinding;

class BattleMapUIElement : public engine::Behaviour {
public:
    int id = 0;  // element index
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Image> flagImage;
    engine::Ref<engine::Text> progressText;
    // Pulses while the element can be tapped (may be null).
    engine::Ref<Blinding> blinding;

    // The enemy element `element` stands for when the player plays `side` (-1: none).
    static int EnemyOf(int side, int element);
    void OnTap();
    // Makes the element tappable or not; a blinker stops at full opacity when it cannot be tapped
    // and starts again when it can.
    void SetTappable(bool tappable);
    void Start() override;
};

}  // namespace toyfront
