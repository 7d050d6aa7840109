#pragma once
// The mission-name table: the sixty campaign mission names in English and Chinese, read from
// content/lang/missions.json the first time the list is used. A table that cannot be read is
// logged once and leaves the list empty, so mission names then stay English.
#include <string>
#include <string_view>
#include <vector>

#include "game/panels/MissionFanyiData.h"

namespace toyfront {

class MissionFanyiDataList {
public:
    static constexpr const char* kFile = "missions.json";

    static const std::vector<MissionFanyiData>& FanyiList();
    // With the language Chinese, the Chinese name of the last entry whose enName equals name;
    // name unchanged when none does or the language is English.
    static std::string LanguageEnToCh(std::string_view name);
};

}  // namespace toyfront
