/*
 * Reads a native-advert record from JSON text into typed data, refusing the whole record at the
 * first problem. FromJson parses under size and depth caps, then walks the record with Fields
 * readers, one for each object, and ReadItem handles each advert. All readers share one error
 * string, which doubles as the stop signal: once it holds text, every further read does nothing.
 * Missing members keep their defaults, so only wrong types, numbers out of range and exceeded caps
 * are errors.
 */
#include "game/hostshell/TarnelNaviteAdData.h"

#include <cstdint>
#include <limits>

#include "game/hostshell/HostJson.h"
#include "game/hostshell/HostJsonParser_impl.h"

namespace toyfront {

using nlohmann::json;

namespace {

// Typed member reads over one JSON object; the first problem is kept with its path and every
// later read fails at once, so a reader can be written as a straight list of fields.
class Fields {
public:
    // Keeps references to object and error, so both must outlive the reader. error must be empty
    // at the start, or nothing is read.
    Fields(const json& object, std::string path, std::string& error)
        : _object(object), _path(std::move(path)), _error(error) {}

    bool ok() const { return _error.empty(); }

    void Int(const char* key, int& field) {
        const json* v = Get(key);
        if (!v) return;
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit number would turn into -1 and pass. 2147483648 is refused as one above the int
        // maximum, and 5.0 is refused because the parser stores it as floating point.
        const bool fits =
            v->is_number_unsigned()
                ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : v->is_number_integer() && v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      v->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return Fail(key, v->is_number() ? "a whole number in int range" : "a whole number", *v);
        field = v->get<int>();
    }
    void Bool(const char* key, bool& field) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "true or false", *v);
        field = v->get<bool>();
    }
    void String(const char* key, std::string& field) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "a string", *v);
        if (!Capped(key, v->get_ref<const std::string&>())) return;
        field = v->get_ref<const std::string&>();
    }
    void StringList(const char* key, std::vector<std::string>& field) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "an array of strings", *v);
        if (v->size() > TarnelNaviteAdData::kMaxListEntries)
            return Problem(
                key, "has more than " + std::to_string(TarnelNaviteAdData::kMaxListEntries) + " entries");
        // Collected apart and moved in at the end, so a bad entry leaves field as it was.
        std::vector<std::string> out;
        for (const json& e : *v) {
            if (!e.is_string()) return Fail(key, "an array of strings", e);
            if (!Capped(key, e.get_ref<const std::string&>())) return;
            out.push_back(e.get_ref<const std::string&>());
        }
        field = std::move(out);
    }
    // A nested object, or null when missing (the record's defaults then stand).
    const json* Object(const char* key) {
        const json* v = Get(key);
        if (v && !v->is_object()) {
            Fail(key, "an object", *v);
            return nullptr;
        }
        return v;
    }
    // Null can mean missing, JSON null or refused; only the error string tells a refusal from the
    // others.
    const json* Array(const char* key) {
        const json* v = Get(key);
        if (v && !v->is_array()) {
            Fail(key, "an array", *v);
            return nullptr;
        }
        return v;
    }
    std::string PathOf(const char* key) const { return _path + "." + key; }

private:
    // A JSON null counts as a missing key. The pointer returned leads into the parsed document and
    // is valid only as long as that lives.
    const json* Get(const char* key) {
        if (!ok()) return nullptr;
        const auto it = _object.find(key);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    bool Capped(const char* key, const std::string& s) {
        // Counts bytes, not characters: a Chinese character in UTF-8 usually takes three.
        if (s.size() <= TarnelNaviteAdData::kMaxStringBytes) return true;
        Problem(key, "is longer than " + std::to_string(TarnelNaviteAdData::kMaxStringBytes) + " bytes");
        return false;
    }
    void Fail(const char* key, const char* wanted, const json& got) {
        Problem(key, std::string("should be ") + wanted + ", not " + HostJsonParser::TypeName(got));
    }
    void Problem(const char* key, const std::string& what) {
        // Keeps the first problem only, since a later one must not replace the message.
        if (ok()) _error = PathOf(key) + " " + what;
    }

    const json& _object;
    std::string _path;
    std::string& _error;
};

// path goes in front of each key in messages, so a bad title in the first advert is reported as
// "$.adList[0].title".
void ReadItem(const json& o, const std::string& path, TarnelNaviteAdItem& item, std::string& error) {
    Fields f(o, path, error);
    f.String("adId", item.adId);
    f.String("title", item.title);
    f.String("desc", item.desc);
    f.String("source", item.source);
    f.String("icon", item.icon);
    f.StringList("imgUrlList", item.imgUrlList);
    f.StringList("videoUrlList", item.videoUrlList);
    f.StringList("videoRatio", item.videoRatio);
    f.String("logoUrl", item.logoUrl);
    f.String("clickBtnTxt", item.clickBtnTxt);
    f.Int("creativeType", item.creativeType);
    f.Int("interactionType", item.interactionType);
}

}  // namespace

std::optional<TarnelNaviteAdData> TarnelNaviteAdData::FromJson(std::string_view text, std::string& error) {
    // Text left from an earlier call would make every Fields read below stop at once.
    error.clear();
    std::optional<json> parsed = HostJsonParser::Parse(text, kMaxRecordBytes, kMaxDepth, error);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        error = std::string("the record should be a JSON object, not ") + HostJsonParser::TypeName(*parsed);
        return std::nullopt;
    }
    TarnelNaviteAdData d;
    Fields f(*parsed, "$", error);
    f.Int("code", d.code);
    if (const json* list = f.Array("adList")) {
        // Checked before any advert is read, so an oversized list costs no copying.
        if (list->size() > kMaxAdverts) {
            error = "$.adList has more than " + std::to_string(kMaxAdverts) + " adverts";
            return std::nullopt;
        }
        // The error test ends the loop after the first bad advert.
        for (std::size_t i = 0; i < list->size() && error.empty(); ++i) {
            const json& e = (*list)[i];
            const std::string path = "$.adList[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                error = path + " should be an object, not " + HostJsonParser::TypeName(e);
                break;
            }
            // The advert is filled in place. A failure can leave it half read, but d is then
            // dropped as a whole.
            ReadItem(e, path, d.adList.emplace_back(), error);
        }
    }
    if (const json* c = f.Object("config")) {
        // Shares error with f, so a problem in the config also makes the icon lookup below return
        // null.
        Fields cf(*c, "$.config", error);
        cf.Bool("closeBgBtn", d.config.closeBgBtn);
        cf.Bool("isTest", d.config.isTest);
        cf.Bool("isTextBtn", d.config.isTextBtn);
        cf.Int("closeBtnWidth", d.config.closeBtnWidth);
        cf.Int("closeBtnHeight", d.config.closeBtnHeight);
        cf.Int("closePosX", d.config.closePosX);
        cf.Int("closePosY", d.config.closePosY);
    }
    if (const json* ic = f.Object("icon")) {
        Fields icf(*ic, "$.icon", error);
        icf.Int("type", d.icon.type);
        icf.String("horizontal", d.icon.horizontal);
        icf.String("vertical", d.icon.vertical);
        icf.Int("horizontal_num", d.icon.horizontal_num);
        icf.Int("vertical_num", d.icon.vertical_num);
    }
    // One check covers all the reads above, because none of them clears the error.
    if (!error.empty()) return std::nullopt;
    return d;
}

}  // namespace toyfront
