/*
 * On each enable, swaps the Chinese text through the paired lists, then shows the text of the
 * current language. ChangLanguage called alone skips the swap and uses ChineseText as it stands.
 * Line breaks are converted only on the way to the Text, so the stored strings keep their raw
 * spelling.
 */
#include "game/panels/LanguageTextComponent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/panels/LanguageManager.h"

namespace toyfront {

std::string LanguageTextComponent::WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // First every backslash-n pair, then every '*': "\\*" is a backslash and a line break.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    std::replace(out.begin(), out.end(), '*', '\n');
    return out;
}

void LanguageTextComponent::OnEnable() {
    // A template with a shorter second list is a content fault; the pairs that exist still apply.
    if (TextArr2.size() < TextArr.size() && !_warnedShortList) {
        _warnedShortList = true;
        engine::Log::Warning("LanguageTextComponent on '", name(), "': TextArr2 has ", TextArr2.size(),
                             " entries for ", TextArr.size(), " in TextArr; the extra ones are skipped");
    }
    const std::size_t n = std::min(TextArr.size(), TextArr2.size());
    // The result is written back to the field, so the next enable starts from it. With the default
    // lists "加载" becomes "加载中", which equals no TextArr entry and stays.
    for (std::size_t i = 0; i < n; ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
    engine::Text* text = mText.get();
    if (!text) {
        text = GetComponent<engine::Text>();
        mText = text;
    }
    if (!text) return;
    const std::string& chosen = language == Language::Chinese ? ChineseText : EnglishText;
    if (chosen.empty()) return;
    text->setText(WithLineBreaks(chosen));
}

}  // namespace toyfront
