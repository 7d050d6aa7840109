/*
 * Decides which addresses may leave the game and prepares text for them. Open asks IsAllowed first
 * and reaches the platform only if that agrees; a refused address goes through Excerpt into the
 * log. The functions keep no state, so they can be called in any order.
 */
#include "game/plugins/PromotionLinks.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace toyfront {

namespace {

// substr stops at the end of s, so a text shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool PromotionLinks::IsAllowed(std::string_view url) {
    // Both tests must pass: the platform's own, then one of the prefixes below, which are
    // case-sensitive.
    if (!engine::Application::IsOpenableUrl(url)) return false;
    if (StartsWith(url, "https://")) return true;
    for (std::string_view store : {"market://details?id=", "market://search?q="})
        if (StartsWith(url, store) && url.size() > store.size()) return true;
    return false;
}

bool PromotionLinks::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("link not opened (only store and https addresses are): '", Excerpt(url), "'");
        return false;
    }
    return engine::Application::OpenURL(url);
}

std::string PromotionLinks::QueryValue(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A plain char may be negative, which isalnum does not accept and which would break the
        // table index below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // Works byte by byte: a space (0x20) becomes %20, and a two-byte UTF-8 letter becomes
            // two escapes.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool PromotionLinks::IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    std::size_t start = 0;
    // The <= lets a trailing dot through for one more round: "com." then yields an empty part and
    // is refused.
    while (start <= name.size()) {
        const std::size_t dot = name.find('.', start);
        const std::string_view part =
            name.substr(start, dot == std::string_view::npos ? name.npos : dot - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front()))) return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // "game" has one part and fails; "com.game" has two and passes.
    return parts >= 2;
}

std::string PromotionLinks::Excerpt(std::string_view text) {
    std::string out;
    // Control characters become '?', so a line break in the text cannot split the log line.
    for (char c : text.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > 80) out += "...";
    return out;
}

}  // namespace toyfront
