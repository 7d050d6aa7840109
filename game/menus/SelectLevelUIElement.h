#pragma once
// One battle of the level choice: mission number, name and lock; an open one starts the battle.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class SelectLevelUIElement : public engine::Behaviour {
public:
    int id = 0;  // mission index in the side's levelsInfos
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::GameObject> lockGO;
    engine::Ref<engine::Text> idText;
    engine::Ref<engine::GameObject> idTextGO;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> nameTextGO;

    void OnTap();
    bool unlocked() const;
    void Start() override;
};

}  // namespace toyfront
