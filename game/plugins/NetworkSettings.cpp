/*
 * Supplies the plug-ins' addresses, share texts and prefix tables from one shared slot, filled on
 * the first call to Current or by Use. File values are laid over the built-in defaults, so an
 * absent key keeps its default. Loading works on a copy and is all or nothing: one bad value
 * rejects the whole file. Lookup then finds table rows by the leading characters of an identifier.
 */
#include "game/plugins/NetworkSettings.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "game/profile/ContentReader.h"
#include "game/profile/GameContent.h"

namespace toyfront {

namespace {

std::optional<NetworkSettings>& Slot() {
    // A function-local static is built on first use, so the slot works even for a caller that runs
    // during static initialization.
    static std::optional<NetworkSettings> settings;
    return settings;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // string_view's substr shortens the count at the end, so a text shorter than the prefix simply
    // compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// An https address without spaces or control characters: what the plug-ins fetch and open.
// Where loopbackHttp, plain http to this machine passes too (a local server for a play-test).
std::string HttpsAddress(const ContentReader& r, const char* key, const std::string& fallback,
                         bool loopbackHttp = false) {
    // The fallback is returned without being checked; the rules below apply to values from the
    // content.
    if (!r.Has(key)) return fallback;
    const std::string value = r.Child(key).AsString(false);
    bool clean = value.size() > 8;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // count as control characters.
    for (char c : value) clean = clean && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
    const bool https = StartsWith(value, "https://");
    const bool local =
        loopbackHttp && StartsWith(value, "http://") && engine::WebRequest::IsLoopbackUrl(value);
    if (!(https || local) || !clean)
        r.Child(key).Fail(loopbackHttp
                              ? "must be an https:// address (or http:// to this machine) without spaces"
                              : "must be an https:// address without spaces");
    return value;
}

std::vector<std::pair<std::string, std::string>> Table(
    const ContentReader& r, const char* key, std::size_t keyLength, bool pages,
    const std::vector<std::pair<std::string, std::string>>& fallback) {
    // A table in the content replaces the default one entirely; rows are not merged.
    if (!r.Has(key)) return fallback;
    std::vector<std::pair<std::string, std::string>> out;
    for (const ContentReader& row : r.Child(key).Elements(0, 256)) {
        row.ExpectObject({"prefix", "value"});
        std::string prefix = row.String("prefix");
        // Lookup compares exactly keyLength characters, so a prefix of another length could never
        // match.
        if (prefix.size() != keyLength)
            row.Child("prefix").Fail("must be exactly " + std::to_string(keyLength) + " characters");
        std::string value = pages ? HttpsAddress(row, "value", "") : row.String("value");
        out.emplace_back(std::move(prefix), std::move(value));
    }
    return out;
}

// Everything over the defaults in out; throws ContentError naming the path of a bad value.
void Read(const ContentReader& r, NetworkSettings& out) {
    r.ExpectObject({"timeServer", "bannerServerURL", "storeAppPage", "iosAppPage", "facebookSharePage",
                    "vkSharePage", "shareTitle", "shareDescription", "iosIdentifier", "companyName",
                    "companyNames", "privacyPages"});
    // Each value's current setting is its own fallback. Only this address and the next may use
    // plain http to this machine.
    out.timeServer = HttpsAddress(r, "timeServer", out.timeServer, true);
    out.bannerServerURL = HttpsAddress(r, "bannerServerURL", out.bannerServerURL, true);
    out.storeAppPage = HttpsAddress(r, "storeAppPage", out.storeAppPage);
    out.iosAppPage = HttpsAddress(r, "iosAppPage", out.iosAppPage);
    out.facebookSharePage = HttpsAddress(r, "facebookSharePage", out.facebookSharePage);
    out.vkSharePage = HttpsAddress(r, "vkSharePage", out.vkSharePage);
    out.shareTitle = r.String("shareTitle", out.shareTitle);
    out.shareDescription = r.String("shareDescription", out.shareDescription);
    out.iosIdentifier = r.String("iosIdentifier", out.iosIdentifier);
    out.companyName = r.String("companyName", out.companyName);
    out.companyNames = Table(r, "companyNames", NetworkSettings::kCompanyKeyLength, false, out.companyNames);
    out.privacyPages = Table(r, "privacyPages", NetworkSettings::kPrivacyKeyLength, true, out.privacyPages);
    // Only the two placeholders the list address knows: anything else would reach the server as is.
    const std::string& list = out.bannerServerURL;
    // At each opening brace three characters are compared: "{0}" and "{1}" pass, "{2}" fails, and
    // so does a "{0" cut off at the end, since compare then sees only two characters.
    for (std::size_t at = list.find('{'); at != std::string::npos; at = list.find('{', at + 1))
        if (list.compare(at, 3, "{0}") != 0 && list.compare(at, 3, "{1}") != 0)
            r.Child("bannerServerURL").Fail("only {0} (publisher) and {1} (platform) may stand in braces");
}

}  // namespace

const NetworkSettings& NetworkSettings::Current() {
    if (!Slot()) {
        NetworkSettings s;
        const std::filesystem::path file = GameContent::FindDirectory("") / kFile;
        std::error_code ec;
        // A missing file is no error and leaves the defaults without a log line; the error_code
        // overload keeps a failing file query from throwing.
        if (std::filesystem::exists(file, ec)) {
            std::string error;
            if (!Load(file, s, error)) engine::Log::Error(error, " (the built-in network settings stay)");
        }
        // The slot is filled even after a failed load, so the file is tried once and the error
        // logged once.
        Slot() = std::move(s);
    }
    return *Slot();
}

void NetworkSettings::Use(NetworkSettings settings) {
    // Assigning to a filled slot changes the object in place, so references handed out earlier by
    // Current show the new values.
    Slot() = std::move(settings);
}

bool NetworkSettings::Load(const std::filesystem::path& file, NetworkSettings& out, std::string& error) {
    try {
        const ContentDocument doc = ContentReader::ParseFile(file, kFile);
        // Reading into a copy leaves out untouched when a value halfway through is rejected.
        NetworkSettings read = out;
        Read(ContentReader(kFile, "$", doc), read);
        out = std::move(read);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool NetworkSettings::LoadFromText(const std::string& text, const std::string& displayName,
                                   NetworkSettings& out, std::string& error) {
    try {
        const ContentDocument doc = ContentReader::ParseText(text, displayName);
        NetworkSettings read = out;
        // The same steps as Load, with displayName standing in errors where the file name would.
        Read(ContentReader(displayName, "$", doc), read);
        out = std::move(read);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

std::string NetworkSettings::Lookup(const std::vector<std::pair<std::string, std::string>>& table,
                                    std::string_view identifier, std::size_t keyLength) {
    // An identifier shorter than the key cannot match and gives the same empty result as an
    // unknown one.
    if (identifier.size() < keyLength) return {};
    const std::string_view key = identifier.substr(0, keyLength);
    // With a key length of 10, "com.abcdef.game" is looked up as "com.abcdef". If two rows share a
    // prefix, the first one wins.
    for (const auto& [prefix, value] : table)
        if (prefix == key) return value;
    return {};
}

}  // namespace toyfront
