/*
 * Puts the size and NUL checks in front of JsonTreeParser, which applies the depth and value
 * limits, and folds its failure into one line of text.
 */
#include "game/hostshell/HostJsonParser_impl.h"
#include "game/profile/JsonTreeParser_impl.h"

namespace toyfront {

using nlohmann::json;

std::optional<json> HostJsonParser::Parse(std::string_view text, std::size_t maxBytes, int maxDepth,
                                          std::string& error, std::size_t maxValues) {
    if (text.size() > maxBytes) {
        error = "longer than " + std::to_string(maxBytes) + " bytes (" + std::to_string(text.size()) + ")";
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the text and would ignore whatever follows it.
    if (text.find('\0') != std::string_view::npos) {
        error = "holds a NUL byte";
        return std::nullopt;
    }
    json result;
    JsonTreeParser::Failure failure;
    if (!JsonTreeParser::Parse(text, maxDepth, result, failure, maxValues)) {
        // The path "$" is left out of the message; any other is put before the problem.
        error = failure.path == "$" ? failure.problem : failure.path + ": " + failure.problem;
        return std::nullopt;
    }
    return result;
}

std::string HostJsonParser::Dump(const json& value) {
    // Indent -1 keeps the output on one line, and false leaves non-ASCII characters unescaped. The
    // library's default handler, strict, would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* HostJsonParser::TypeName(const json& value) {
    return value.type_name();
}

}  // namespace toyfront
