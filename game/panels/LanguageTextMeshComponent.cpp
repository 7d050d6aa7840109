/*
 * Applies the current language to a TextMesh at each enable. An unset mText is looked up on the
 * same object and kept for later calls; without a mesh or a text for the language, the shown words
 * stay.
 */
#include "game/panels/LanguageTextMeshComponent.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageTextComponent.h"

namespace toyfront {

void LanguageTextMeshComponent::OnEnable() {
    ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextMeshComponent::ChangLanguage(Language language) {
    engine::TextMesh* text = mText.get();
    if (!text) {
        text = GetComponent<engine::TextMesh>();
        mText = text;
    }
    if (!text) return;
    const std::string& chosen = language == Language::Chinese ? ChineseText : EnglishText;
    if (chosen.empty()) return;
    text->setText(LanguageTextComponent::WithLineBreaks(chosen));
}

}  // namespace toyfront
