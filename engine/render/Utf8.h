#pragma once
// UTF-8 to code points for text layout. Malformed bytes decode to U+FFFD one byte at a time, so
// broken text from outside shows boxes instead of stopping the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr std::uint32_t kReplacement = 0xFFFD;
    static std::vector<std::uint32_t> Decode(std::string_view text);
    // Decodes the code point at text[pos] and advances pos past it (at least one byte).
    static std::uint32_t Next(std::string_view text, std::size_t& pos);
    static std::string Encode(std::uint32_t codepoint);
};

}  // namespace engine
