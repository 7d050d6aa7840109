#include "game/hostshell/HostJsonParser_impl.h"

namespace toyfront {

using nlohmann::json;

std::optional<json> HostJsonParser::Parse(std::string_view text, std::size_t maxBytes, int maxDepth,
                                          std::string& error) {
    if (text.size() > maxBytes) {
        error = "longer than " + std::to_string(maxBytes) + " bytes (" + std::to_string(text.size()) + ")";
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the text and would ignore whatever follows it.
    if (text.find('\0') != std::string_view::npos) {
        error = "holds a NUL byte";
        return std::nullopt;
    }
    bool tooDeep = false;
    // The callback sees the depth of every value as it opens; values past the limit are dropped
    // on the spot, so the tree that comes out is never deeper than maxDepth.
    json::parser_callback_t limit = [&tooDeep, maxDepth](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    try {
        json result = json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false,
                                  /*ignore_comments=*/false);
        if (tooDeep) {
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
        if (result.is_discarded()) {
            error = "not valid JSON";
            return std::nullopt;
        }
        return result;
    } catch (const std::exception& e) {
        error = std::string("not readable (") + e.what() + ")";
        return std::nullopt;
    }
}

std::string HostJsonParser::Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* HostJsonParser::TypeName(const json& value) {
    return value.type_name();
}

}  // namespace toyfront
