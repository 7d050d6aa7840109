#pragma once
// Dresses a group of pictures at random each time it is shown: every target image takes a picture
// drawn on its own from possibleSprites (repeats are possible).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace toyfront {

class SetRandomImages : public engine::Behaviour {
public:
    std::vector<engine::Image*> targetImages;
    std::vector<std::shared_ptr<engine::Sprite>> possibleSprites;

    void OnEnable() override;
};

}  // namespace toyfront
