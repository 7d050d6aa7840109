/*
 * Walks text one UTF-8 sequence at a time. SequenceLength judges the bytes at one position;
 * IsValidUtf8 stops at its first 0, while Excerpt turns such a byte into '?' and goes on.
 */
#include "game/hostshell/HostJson.h"

namespace toyfront {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a well-formed one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;  // overlong
        else if (c == 0xED)
            hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;  // overlong
        else if (c == 0xF4)
            hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would run past the end of a sequence cut short.
    if (i + n > s.size()) return 0;
    // lo and hi narrow the second byte only: ED A0 80 fails here, as A0 is above 9F.
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool HostJson::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string HostJson::Excerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = SequenceLength(text, i);
        if (n == 0) n = 1;  // a stray byte shows as '?'
        // The "..." is not counted: with maxBytes 4, "abcé" stops at 3 + 2 > 4 and gives "abc...",
        // 6 bytes.
        if (out.size() + n > maxBytes) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F || c >= 0x80))
            out += '?';
        else
            out.append(text.substr(i, n));
        i += n;
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace toyfront
