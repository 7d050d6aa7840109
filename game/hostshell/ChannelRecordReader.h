#pragma once
// Reads the channel record the host shell sends with "callChannel" into the receiver's cache.
//
// The record is a JSON object. Its members are read in a fixed order — "channelName", "mail",
// "moreGames", "ysclBtn", "showMail", "showAdIcon", "showExit", "showLogout", "platform",
// "showSideCard", "safeSize" — and each present member overwrites its field while a missing one
// (or null) sets the field's default (ChannelFields). Members with other names are ignored.
//
// A value that cannot be read stops the reading there: the fields read before it keep their new
// values, the rest stay as they were, and Read returns false with the reason. Unreadable values
// are a "channelName" or "platform" that names no member, a value of the wrong JSON type (the
// flags take true/false only), a "mail" longer than kMaxMailBytes or with control characters, and
// a "safeSize" outside 0..kMaxSafeSize. A text that is no JSON object changes nothing.
#include <cstddef>
#include <string>
#include <string_view>

#include "game/hostshell/ChannelFields.h"

namespace toyfront {

class ChannelRecordReader {
public:
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxMailBytes = 320;
    static constexpr int kMaxSafeSize = 4096;  // pixels

    static bool Read(std::string_view text, ChannelFields& cache, std::string& error);
};

}  // namespace toyfront
