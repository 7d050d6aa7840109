#pragma once
// The one way the promotion and social components leave the game: an address is opened only
// when it is a store address (market://details?id=... or market://search?q=...) or an https page
// that the platform's open-URL takes; anything else — from a downloaded list or a settings file
// — is refused with a log line. Also the small text helpers those addresses are built with.
#include <string>
#include <string_view>

namespace toyfront {

class PromotionLinks {
public:
    static bool IsAllowed(std::string_view url);
    // Opens url when allowed; false (and a log line) otherwise or when the platform refused it.
    static bool Open(std::string_view url);

    // Percent-encodes everything but letters, digits and "-._~", for a query value.
    static std::string QueryValue(std::string_view text);
    // An application identifier as stores use it: two or more dot-separated parts, each a letter
    // followed by letters, digits or '_'.
    static bool IsPackageName(std::string_view name);
    // A short printable excerpt of outside text for a log line.
    static std::string Excerpt(std::string_view text);
};

}  // namespace toyfront
