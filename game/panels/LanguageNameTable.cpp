/*
 * Reads pairs of English and Chinese names from a content document and translates names by them.
 * Load and LoadFromText differ in where the text comes from; both pass the parsed document to
 * Parse and report a ContentError as false with its message in error.
 */
#include "game/panels/LanguageNameTable.h"

#include "game/panels/LanguageManager.h"
#include "game/profile/ContentReader.h"
#include "game/profile/GameContent.h"

namespace toyfront {

namespace {

bool Parse(const ContentDocument& root, const std::string& displayName, LanguageNameTable& out,
           std::string& error) {
    try {
        ContentReader r(displayName, "$", root);
        r.ExpectObject({"names"});
        std::vector<LanguageNameTable::Entry> entries;
        for (const ContentReader& e : r.Child("names").Elements(1, LanguageNameTable::kMaxEntries)) {
            e.ExpectObject({"en", "zh"});
            entries.push_back({e.String("en"), e.String("zh")});
        }
        // Assigned only after every entry has been read, so a document that fails halfway leaves
        // out as it was.
        out = LanguageNameTable(std::move(entries));
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

bool LanguageNameTable::Load(const std::filesystem::path& file, LanguageNameTable& out, std::string& error) {
    const std::string displayName = "lang/" + file.filename().string();
    try {
        // ParseFile runs before Parse is entered, so its errors need the catch here; the one
        // inside Parse cannot see them.
        return Parse(ContentReader::ParseFile(file, displayName), displayName, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool LanguageNameTable::LoadFromText(const std::string& text, const std::string& displayName,
                                     LanguageNameTable& out, std::string& error) {
    try {
        return Parse(ContentReader::ParseText(text, displayName), displayName, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

std::filesystem::path LanguageNameTable::Directory() {
    return GameContent::FindDirectory({}) / "lang";
}

std::string LanguageNameTable::LanguageEnToCh(std::string_view name) const {
    return Translate(name, LanguageManager::mLanguage);
}

std::string LanguageNameTable::Translate(std::string_view name, Language language) const {
    if (language != Language::Chinese) return std::string(name);
    // Searching from the back lets the last entry win when an English name occurs twice. A name
    // not in the table comes back unchanged.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
        if (it->en == name) return it->zh;
    return std::string(name);
}

}  // namespace toyfront
