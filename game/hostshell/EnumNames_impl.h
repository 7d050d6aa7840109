#pragma once
// Name and decimal-value look-up shared by the host shell's two enumerations.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace toyfront::detail {

// Index of text among names (exact match), or of its decimal value; nullopt otherwise.
template <std::size_t N>
std::optional<std::size_t> ParseEnumText(std::string_view text,
                                         const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return i;
    // Decimal text: digits only, a few of them (leading zeros allowed, as the shell's own parser does).
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value >= N) return std::nullopt;
    return value;
}

}  // namespace toyfront::detail
