/*
 * Turns an English mission name into its Chinese one by a linear scan of a table that is loaded on
 * demand. Under any other language LanguageEnToCh returns before touching the table.
 */
#include "game/panels/MissionFanyiDataList.h"

#include "engine/core/Log.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageNameTable.h"

namespace toyfront {

const std::vector<MissionFanyiData>& MissionFanyiDataList::FanyiList() {
    // A function-local static is initialised once, even under concurrent first calls, so a failed
    // load is not retried.
    static const std::vector<MissionFanyiData> list = [] {
        std::vector<MissionFanyiData> out;
        LanguageNameTable table;
        std::string error;
        if (!LanguageNameTable::Load(LanguageNameTable::Directory() / kFile, table, error)) {
            engine::Log::Error("mission names: ", error, "; mission names stay English");
            return out;
        }
        for (const auto& e : table.entries()) out.push_back({e.en, e.zh});
        return out;
    }();
    return list;
}

std::string MissionFanyiDataList::LanguageEnToCh(std::string_view name) {
    if (LanguageManager::mLanguage != Language::Chinese) return std::string(name);
    const auto& list = FanyiList();
    // Scanning backwards lets a later duplicate win: of {A, x} and {A, y}, A gives y.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->enName == name) return it->chName;
    return std::string(name);
}

}  // namespace toyfront
