#pragma once
// Parses JSON text into a tree in time linear in its size, never throwing.
//
// nlohmann's parse with a callback (the way to limit nesting) walks the whole parent array each
// time an object inside it closes, so a long array of objects takes time in the square of its
// length; and a number too large for a double ("1e400") escapes parse as out_of_range rather than
// parse_error. This parser builds the tree itself from the SAX events instead: nesting is refused
// as soon as it passes the limit, and every failure comes back as the JSON path of the value being
// read plus one line saying what is wrong with it.
//
// Only .cpp files include this header: nlohmann's types stay out of every game header.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace toyfront {

class JsonTreeParser {
public:
    struct Failure {
        std::string path;     // "$", "$.units[3].position[0]", ...
        std::string problem;  // "number 1e400 is out of range (line 1, column 12)", ...
    };

    // At most maxDepth arrays and objects may be open at once (the outermost counts as one), and
    // the text may hold at most maxValues values (every member, element and container counts).
    // Returns false with `failure` filled when the text is no JSON value or passes a limit.
    static bool Parse(std::string_view text, int maxDepth, nlohmann::json& out, Failure& failure,
                      std::size_t maxValues = SIZE_MAX);
};

}  // namespace toyfront
