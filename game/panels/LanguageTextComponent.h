#pragma once
// Switches a user-interface text between its Chinese and English version. The template sets both
// texts; the component shows the one of the current language whenever it is enabled and whenever
// the language manager re-applies the language. A backslash followed by "n", and "*", in either
// text become line breaks.
//
// TextArr / TextArr2 are a replacement list for the Chinese text, applied once per enable before
// it is shown: a Chinese text equal to TextArr[i] becomes TextArr2[i], in order (later entries see
// earlier results). The defaults turn a few short placeholder words into the game's wording.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/panels/Language.h"

namespace engine {
class Text;
}

namespace toyfront {

class LanguageTextComponent final : public engine::Behaviour {
public:
    // The text to switch; the one on the same object when not set.
    engine::Ref<engine::Text> mText;
    std::string ChineseText;
    std::string EnglishText;
    std::vector<std::string> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
    std::vector<std::string> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

    void OnEnable() override;
    // Shows ChineseText for Chinese and EnglishText otherwise. Without a text to show on, or with
    // no text set for the language, nothing changes.
    void ChangLanguage(Language language);

    // The two line-break spellings of the templates turned into real line breaks.
    static std::string WithLineBreaks(std::string_view text);

private:
    bool _warnedShortList = false;
};

}  // namespace toyfront
