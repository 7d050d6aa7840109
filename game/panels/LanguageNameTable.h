#pragma once
// A fixed English-to-Chinese name table (unit, parameter, side, mission and rank names), with the
// one look-up rule every such table follows: with the language Chinese, a name equal to an English
// entry (exactly, case-sensitively) becomes that entry's Chinese name — the last one when the
// English name is listed twice; any other name, and every name in English, stays as it is.
//
// Tables live in content/lang/*.json:
//   { "names": [ { "en": "Rookie", "zh": "新兵" }, ... ] }
// (members starting with '_' are comments).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/panels/Language.h"

namespace toyfront {

class LanguageNameTable {
public:
    struct Entry {
        std::string en;
        std::string zh;
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::size_t kMaxEntries = 1000;

    LanguageNameTable() = default;
    explicit LanguageNameTable(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    // Reads a table file; false with error "<file>: <JSON path>: <problem>" when it cannot.
    static bool Load(const std::filesystem::path& file, LanguageNameTable& out, std::string& error);
    static bool LoadFromText(const std::string& text, const std::string& displayName, LanguageNameTable& out,
                             std::string& error);
    // content/lang of the game's content directory.
    static std::filesystem::path Directory();

    // The rule above with the current language (LanguageManager::mLanguage).
    std::string LanguageEnToCh(std::string_view name) const;
    std::string Translate(std::string_view name, Language language) const;

    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace toyfront
