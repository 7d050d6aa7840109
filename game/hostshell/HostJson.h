#pragma once
// Text checks for what comes from the host shell: UTF-8 validity and short, printable excerpts
// for log lines. The JSON side (parsing with limits, dumping) is HostJsonParser, which only .cpp
// files include.
#include <cstddef>
#include <string>
#include <string_view>

namespace toyfront {

class HostJson {
public:
    // The start of a text for a log line: at most maxBytes bytes cut at a character boundary,
    // control characters shown as '?', "..." appended when cut.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = 80);

    // Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace toyfront
