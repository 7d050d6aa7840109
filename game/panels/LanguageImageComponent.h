#pragma once
// Switches a user-interface picture between its Chinese and English sprite (pictures with words
// in them). The language manager applies it after every scene load.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/panels/Language.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace toyfront {

class LanguageImageComponent final : public engine::Behaviour {
public:
    // The picture; the one on the same object when not set.
    engine::Ref<engine::Image> mImage;
    std::shared_ptr<engine::Sprite> ChineseSprite;
    std::shared_ptr<engine::Sprite> EnglishSprite;

    void ChangLanguage(Language language);
};

}  // namespace toyfront
