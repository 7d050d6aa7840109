#pragma once
// The two languages the game shows its texts in.
#include <string_view>

namespace toyfront {

enum class Language : int { English = 0, Chinese = 1 };

// "English" or "Chinese".
constexpr std::string_view LanguageName(Language language) {
    return language == Language::Chinese ? "Chinese" : "English";
}

}  // namespace toyfront
