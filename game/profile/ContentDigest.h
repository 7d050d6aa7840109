#pragma once
// A fingerprint of the content a battle was fought with: the JSON files at the top of the content
// directory (sides, missions, the game's numbers), name and bytes, in name order. A recorded
// battle only plays back the same on the same content, so a replay carries this and is refused
// on any other.
#include <filesystem>
#include <string>

namespace toyfront {

class ContentDigest {
public:
    // 16 lower-case hex digits (64-bit FNV-1a); false with a one-line error when a file cannot
    // be read.
    static bool Of(const std::filesystem::path& dir, std::string& digest, std::string& error);
};

}  // namespace toyfront
