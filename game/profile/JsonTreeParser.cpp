#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "game/profile/JsonTreeParser_impl.h"

namespace toyfront {

using nlohmann::json;

namespace {

class TreeBuilder final : public nlohmann::json_sax<json> {
public:
    TreeBuilder(std::string_view text, json& root, int maxDepth, std::size_t maxValues)
        : _text(text), _root(root), _maxDepth(maxDepth), _maxValues(maxValues) {}

    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool v) override { return Put(json(v)); }
    bool number_integer(number_integer_t v) override { return Put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
    bool string(string_t& v) override { return Put(json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        _frames.back().key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) override {
        if (ex.id == 406) {
            // Number overflow; nlohmann gives this one no place, so it is worked out here.
            const std::size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
            _problem = "number " + Shortened(lastToken) + " is out of range (" + Where(start) + ")";
        } else {
            // ex.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
            const std::string what = ex.what();
            const auto at = what.find("parse error");
            _problem = "not valid JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")";
        }
        return false;
    }

    // Where the value being read sits, e.g. "$.sides[2].name".
    std::string Path() const {
        std::string path = "$";
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            // An open array holds its open child already; the innermost one is reading the next.
            const bool innermost = i + 1 == _frames.size();
            if (f.node->is_array())
                path.append("[")
                    .append(std::to_string(innermost ? f.node->size() : f.node->size() - 1))
                    .append("]");
            else if (f.key)
                path.append(".").append(*f.key);
        }
        return path;
    }

    const std::string& problem() const { return _problem; }

private:
    struct Frame {
        json* node;
        std::optional<std::string> key;  // objects: the member being read
    };

    // "line L, column C" of the byte at `offset`, both counted from 1.
    std::string Where(std::size_t offset) const {
        const std::string_view before = _text.substr(0, std::min(offset, _text.size()));
        const std::size_t lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column =
            (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1) + 1;
        return "line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
    }

    static std::string Shortened(const std::string& s) {
        return s.size() > 40 ? s.substr(0, 40).append("...") : s;
    }

    // Places a finished value in the open container, or as the root; returns where it now lives.
    json* Place(json&& value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& f = _frames.back();
        if (f.node->is_array()) {
            f.node->get_ref<json::array_t&>().push_back(std::move(value));
            return &f.node->get_ref<json::array_t&>().back();
        }
        // A repeated key keeps its last value, as nlohmann's own parser does.
        json& slot = f.node->get_ref<json::object_t&>()[f.key ? *f.key : std::string()];
        slot = std::move(value);
        return &slot;
    }

    // Counts one more value; false once there are too many.
    bool Count() {
        if (++_values <= _maxValues) return true;
        _problem = "holds more than " + std::to_string(_maxValues) + " values";
        return false;
    }

    bool Put(json&& value) {
        if (!Count()) return false;
        Place(std::move(value));
        // The member is read; the path no longer names it.
        if (!_frames.empty() && _frames.back().node->is_object()) _frames.back().key.reset();
        return true;
    }

    bool Open(json&& container) {
        if (static_cast<int>(_frames.size()) >= _maxDepth) {
            _problem = "nested deeper than " + std::to_string(_maxDepth) + " levels";
            return false;
        }
        if (!Count()) return false;
        json* node = Place(std::move(container));
        _frames.push_back(Frame{node, std::nullopt});
        return true;
    }

    bool Close() {
        _frames.pop_back();
        if (!_frames.empty() && _frames.back().node->is_object()) _frames.back().key.reset();
        return true;
    }

    std::string_view _text;
    json& _root;
    int _maxDepth;
    std::size_t _maxValues;
    std::size_t _values = 0;
    std::vector<Frame> _frames;
    std::string _problem;
};

}  // namespace

bool JsonTreeParser::Parse(std::string_view text, int maxDepth, json& out, Failure& failure,
                           std::size_t maxValues) {
    json root;
    TreeBuilder builder(text, root, maxDepth, maxValues);
    bool ok = false;
    try {
        ok = json::sax_parse(text.data(), text.data() + text.size(), &builder,
                             nlohmann::detail::input_format_t::json,
                             /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        // Only allocation can still throw here; the text is refused rather than the process ended.
        failure = {builder.Path(), std::string("could not be read (") + e.what() + ")"};
        return false;
    }
    if (!ok) {
        failure = {builder.Path(), builder.problem().empty() ? "not valid JSON" : builder.problem()};
        return false;
    }
    out = std::move(root);
    return true;
}

}  // namespace toyfront
