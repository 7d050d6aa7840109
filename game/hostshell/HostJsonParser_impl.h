#pragma once
// Parsing of the JSON texts that come from the host shell. They are outside input: the text is
// capped in size, nesting is capped while parsing (a deeply nested array must not reach code that
// recurses over the tree), and nothing here throws. Readers then check every member's type
// themselves, since nlohmann's value(key, default) throws when the type differs.
//
// Only .cpp files include this header: nlohmann's types stay out of every game header.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace toyfront {

class HostJsonParser {
public:
    // The parsed text, or nullopt with error set to one line: longer than maxBytes, holding a NUL
    // byte (the parser would stop there and ignore the rest), not JSON, or
    // nested deeper than maxDepth (the top-level value is depth 1), or holding more than
    // maxValues values (members, elements and containers each count one).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::size_t maxBytes, int maxDepth,
                                               std::string& error, std::size_t maxValues = SIZE_MAX);

    // One line of JSON text for a value built by the game; invalid UTF-8 in strings is replaced
    // rather than thrown on.
    static std::string Dump(const nlohmann::json& value);

    // The JSON type's name for messages ("string", "number", "object", ...).
    static const char* TypeName(const nlohmann::json& value);
};

}  // namespace toyfront
