/*
 * Converts between UTF-8 bytes and code points, keeping no state between calls. Decode walks the
 * text by calling Next, which carries its place in pos, while Encode writes a single code point.
 * Both directions refuse the same values, so a surrogate is neither read from text nor written
 * into it.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::uint32_t Utf8::Next(std::string_view s, std::size_t& pos) {
    // The 0 returned at the end looks the same as a decoded NUL byte, so callers must test pos
    // against the size, as Decode does.
    if (pos >= s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    std::uint32_t cp;
    std::uint32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + extra >= s.size()) {  // truncated sequence
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // Stepping a single byte leaves the continuation bytes to fail on their own, so C0 80
        // yields two replacements.
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

std::vector<std::uint32_t> Utf8::Decode(std::string_view text) {
    std::vector<std::uint32_t> out;
    // Next consumes at least one byte per call here, so the byte count bounds the result and
    // push_back never reallocates.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, pos));
    return out;
}

std::string Utf8::Encode(std::uint32_t cp) {
    std::string out;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace engine
