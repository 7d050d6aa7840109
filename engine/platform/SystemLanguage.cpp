/*
 * Turns locale text into a SystemLanguage and a SystemLanguage into its fixed name. Parsing cuts
 * the suffix, lowercases, then splits at '_' and '-'. The first piece decides the language, and
 * for "zh" the later pieces decide the script.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <string>
#include <vector>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The inner cast matters: std::tolower is undefined for a negative char, such as a UTF-8 byte
    // where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

SystemLanguage ParseSystemLanguage(std::string_view text) {
    // "zh_CN.UTF-8@euro": the encoding and the modifier say nothing about the language.
    const std::size_t cut = text.find_first_of(".@");
    if (cut != std::string_view::npos) text = text.substr(0, cut);
    const std::string s = Lower(text);
    if (s.empty() || s == "c" || s == "posix") return SystemLanguage::English;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the last character so the final piece is stored too; parts therefore has
    // at least one entry.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '_' || s[i] == '-') {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }

    if (parts[0] == "en") return SystemLanguage::English;
    if (parts[0] != "zh") return SystemLanguage::Other;
    // The first piece that matches wins, so "zh-hans-hk" is simplified although "hk" alone means
    // traditional.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

std::string_view SystemLanguageName(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Other:
            return "Other";
    }
    return "Other";
}

}  // namespace engine
