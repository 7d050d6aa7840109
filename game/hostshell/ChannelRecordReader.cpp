/*
 * Turns the text of a channel record into cache fields, one typed reader per kind of value. Read
 * parses the text and then chains the readers with &&, so the first one that returns false ends
 * the work and leaves its reason in error. Each reader writes its field only once the value has
 * passed its checks, or writes the default when the member is absent. Nothing is rolled back:
 * fields written before a fault stay written.
 */
#include "game/hostshell/ChannelRecordReader.h"

#include <cstdint>
#include <optional>

#include "game/hostshell/HostJson.h"
#include "game/hostshell/HostJsonParser_impl.h"

namespace toyfront {

using nlohmann::json;

namespace {

// The member, or null when it is missing or JSON null (both mean "use the default").
const json* Member(const json& record, const char* key) {
    // The pointer returned below points into record, so it must not outlive the parsed document.
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string WrongType(const char* key, const char* wanted, const json& value) {
    return std::string("\"") + key + "\" should be " + wanted + ", not " + HostJsonParser::TypeName(value);
}

// Shared by the channel and the platform: parse handles JSON strings and fromValue handles JSON
// integers, so the same member may arrive as "oppo", "7" or 7.
template <class E>
bool ReadEnum(const json& record, const char* key, E fallback, E& field,
              std::optional<E> (*parse)(std::string_view), std::optional<E> (*fromValue)(long long),
              std::string& error) {
    const json* v = Member(record, key);
    if (!v) {
        field = fallback;
        return true;
    }
    std::optional<E> e;
    if (v->is_string()) {
        e = parse(v->get_ref<const std::string&>());
        if (!e)
            error = std::string("\"") + key + "\" names no member: \"" +
                    HostJson::Excerpt(v->get_ref<const std::string&>(), 40) + "\"";
    } else if (v->is_number_integer()) {
        // Unsigned values past the signed range name no member either.
        const long long n =
            v->is_number_unsigned() && v->get<std::uint64_t>() > 1000000 ? -1 : v->get<long long>();
        // For a channel, 7 gives oppo and 26 gives nothing. An unsigned 2000000 has already become
        // -1, which is refused as well, while the message still quotes the original number through
        // dump().
        e = fromValue(n);
        if (!e) error = std::string("\"") + key + "\" has no member with value " + v->dump();
    } else {
        error = WrongType(key, "a member name", *v);
    }
    // The field is assigned only after this point, so a bad value leaves the old one in place.
    if (!e) return false;
    field = *e;
    return true;
}

bool ReadBool(const json& record, const char* key, bool& field, std::string& error) {
    const json* v = Member(record, key);
    if (!v) {
        field = false;
        return true;
    }
    // There is no conversion from 0, 1 or "true"; those count as the wrong type.
    if (!v->is_boolean()) {
        error = WrongType(key, "true or false", *v);
        return false;
    }
    field = v->get<bool>();
    return true;
}

bool ReadMail(const json& record, std::string& field, std::string& error) {
    const json* v = Member(record, "mail");
    if (!v) {
        field.clear();
        return true;
    }
    if (!v->is_string()) {
        error = WrongType("mail", "a string", *v);
        return false;
    }
    const std::string& s = v->get_ref<const std::string&>();
    // The limit counts bytes, not characters, and a text of exactly the limit passes.
    if (s.size() > ChannelRecordReader::kMaxMailBytes) {
        error = "\"mail\" is longer than " + std::to_string(ChannelRecordReader::kMaxMailBytes) + " bytes";
        return false;
    }
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and would be taken for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) {
            error = "\"mail\" holds control characters";
            return false;
        }
    field = s;
    return true;
}

bool ReadSafeSize(const json& record, int& field, std::string& error) {
    const json* v = Member(record, "safeSize");
    if (!v) {
        field = 0;
        return true;
    }
    // A number written with a fraction, such as 88.0, is stored as floating point and refused
    // here.
    if (!v->is_number_integer()) {
        error = WrongType("safeSize", "a whole number of pixels", *v);
        return false;
    }
    // Unsigned values are compared as unsigned, since a very large one read as long long could
    // turn negative. With the limit at 4096, 0 and 4096 pass while -1 and 4097 fail.
    const bool inRange =
        v->is_number_unsigned()
            ? v->get<std::uint64_t>() <= ChannelRecordReader::kMaxSafeSize
            : v->get<long long>() >= 0 && v->get<long long>() <= ChannelRecordReader::kMaxSafeSize;
    if (!inRange) {
        error = "\"safeSize\" should be 0.." + std::to_string(ChannelRecordReader::kMaxSafeSize) +
                " pixels, not " + v->dump();
        return false;
    }
    // The range check above guarantees that the value fits an int.
    field = v->get<int>();
    return true;
}

}  // namespace

// For {"channelName":"oppo","mail":5} the cache gets oppo, ReadMail fails, and mail and all later
// fields keep their previous values.
bool ChannelRecordReader::Read(std::string_view text, ChannelFields& cache, std::string& error) {
    std::optional<json> parsed = HostJsonParser::Parse(text, kMaxRecordBytes, kMaxDepth, error);
    if (!parsed) return false;
    const json& r = *parsed;
    if (!r.is_object()) {
        error = std::string("the record should be a JSON object, not ") + HostJsonParser::TypeName(r);
        return false;
    }
    // The order is the shell contract's: a fault stops here with the earlier fields applied.
    return ReadEnum(r, "channelName", Channel::Null, cache.initChannel, &ParseChannel, &ChannelFromValue,
                    error) &&
           ReadMail(r, cache.mail, error) && ReadBool(r, "moreGames", cache.moreGames, error) &&
           ReadBool(r, "ysclBtn", cache.ysclBtn, error) && ReadBool(r, "showMail", cache.showMail, error) &&
           ReadBool(r, "showAdIcon", cache.showAdIcon, error) &&
           ReadBool(r, "showExit", cache.showExit, error) &&
           ReadBool(r, "showLogout", cache.showLogout, error) &&
           ReadEnum(r, "platform", Platform::Null, cache.platform, &ParsePlatform, &PlatformFromValue,
                    error) &&
           ReadBool(r, "showSideCard", cache.showSideCard, error) && ReadSafeSize(r, cache.safeSize, error);
}

}  // namespace toyfront
