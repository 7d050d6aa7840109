/*
 * Sets a picture's sprite to suit a language; a picture found by lookup is kept for later calls,
 * and without one nothing happens.
 */
#include "game/panels/LanguageImageComponent.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace toyfront {

void LanguageImageComponent::ChangLanguage(Language language) {
    engine::Image* image = mImage.get();
    if (!image) {
        image = GetComponent<engine::Image>();
        mImage = image;
    }
    if (!image) return;
    image->setSprite(language == Language::Chinese ? ChineseSprite : EnglishSprite);
}

}  // namespace toyfront
