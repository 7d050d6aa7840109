#pragma once
// The native-advert record the host shell sends with "callNaviteData" and "callIconNaviteData":
// a JSON object whose keys are the field names exactly as written here.
//
// FromJson is the reader. Missing members and null take the defaults below; members with other
// names are ignored. The record yields nothing (nullopt with the reason) when the text is no JSON
// object, a member has the wrong JSON type, a number is not a whole number in int range, or the
// text or one of its parts is larger than the caps. code 200 means an advert is present.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/hostshell/TarnelADConfig.h"
#include "game/hostshell/TarnelIconAd.h"
#include "game/hostshell/TarnelNaviteAdItem.h"

namespace toyfront {

struct TarnelNaviteAdData {
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxAdverts = 16;
    static constexpr std::size_t kMaxListEntries = 16;
    static constexpr std::size_t kMaxStringBytes = 4096;

    std::vector<TarnelNaviteAdItem> adList;
    int code = 0;
    TarnelADConfig config;
    TarnelIconAd icon;

    bool operator==(const TarnelNaviteAdData&) const = default;

    static std::optional<TarnelNaviteAdData> FromJson(std::string_view text, std::string& error);
};

}  // namespace toyfront
