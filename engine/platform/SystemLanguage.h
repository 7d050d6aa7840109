#pragma once
// The device language as far as the game cares: it ships English and Chinese texts.
//
// Parsing a POSIX locale or language tag ("zh_CN.UTF-8", "zh-Hant-TW", "en_US", "C"):
//   script Hans, or region CN / SG                 → ChineseSimplified
//   script Hant, or region TW / HK / MO            → ChineseTraditional
//   "zh" with neither                              → Chinese
//   "en*", "C", "POSIX", empty                     → English
//   anything else                                  → Other
// The encoding (".UTF-8") and modifier ("@euro") are ignored; case does not matter.
#include <string_view>

namespace engine {

enum class SystemLanguage { English, Chinese, ChineseSimplified, ChineseTraditional, Other };

SystemLanguage ParseSystemLanguage(std::string_view localeOrTag);
// Chinese of any script.
inline bool IsChinese(SystemLanguage l) {
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
           l == SystemLanguage::ChineseTraditional;
}
// "English", "Chinese", "ChineseSimplified", "ChineseTraditional", "Other".
std::string_view SystemLanguageName(SystemLanguage l);

}  // namespace engine
