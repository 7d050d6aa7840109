#pragma once
// Switches a 3D text in the scene between its Chinese and English version when it is enabled,
// with the same choice and line breaks as LanguageTextComponent. The language manager does not
// re-apply these; they follow the language as they are enabled.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/panels/Language.h"

namespace engine {
class TextMesh;
}

namespace toyfront {

class LanguageTextMeshComponent final : public engine::Behaviour {
public:
    // The 3D text; the one on the same object when not set.
    engine::Ref<engine::TextMesh> mText;
    std::string ChineseText;
    std::string EnglishText;

    void OnEnable() override;
    void ChangLanguage(Language language);
};

}  // namespace toyfront
