/*
 * Loads an advert picture from a web address or from the host's local folder and hands it to a
 * callback as a sprite. Both ways go through Decode, which checks the PNG header before unpacking
 * anything. A local file is read at once, but its answer waits in LocalPictures until the next
 * frame begins, so callers can treat both kinds alike. A failed load is logged and answered with a
 * null sprite. The id from Load cancels either kind.
 */
#include "game/hostshell/NativeAdPicture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/hostshell/HostJson.h"

namespace toyfront {

using engine::Log;

namespace {

// Local pictures, answered at the start of the next frame as a download would be.
struct LocalPictures final : engine::EngineSystem {
    struct Pending {
        engine::WebRequest::Id id;
        std::shared_ptr<engine::Sprite> sprite;
        NativeAdPicture::Done done;
    };
    std::vector<Pending> pending;
    // Cancel offers an id to both the local list and the web system, so the two ranges must not
    // meet.
    engine::WebRequest::Id nextId = engine::WebRequest::Id(1) << 62;  // apart from the web's ids

    void OnFrameBegin() override {
        std::vector<Pending> due;
        // The list is emptied before any callback runs: a callback may call Load again, which
        // would otherwise grow the vector being walked. Such a new picture waits for the following
        // frame.
        due.swap(pending);
        for (Pending& p : due)
            if (p.done) p.done(std::move(p.sprite));
    }
};

// Without separators and a leading dot a name cannot leave the folder: "icon-1.png" passes,
// "../x.png" fails on its first character and "a/b.png" on the slash.
bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

}  // namespace

// An empty path means that the address is refused, be it for a missing folder, another scheme or a
// bad name.
std::filesystem::path NativeAdPicture::LocalFile(std::string_view url) {
    const std::string_view scheme(kLocalScheme);
    if (localFolder.empty() || url.substr(0, scheme.size()) != scheme) return {};
    const std::string_view name = url.substr(scheme.size());
    if (!PlainName(name)) return {};
    return localFolder / std::string(name);
}

// Hands out the one shared object, so a change made through the reference applies to later web
// loads as well.
engine::WebRequest::Options& NativeAdPicture::options() {
    static engine::WebRequest::Options o{
        .timeoutSeconds = 10.f, .connectTimeoutSeconds = 5.f, .maxBytes = kMaxBytes, .maxRedirects = 3};
    return o;
}

std::shared_ptr<engine::Sprite> NativeAdPicture::Decode(std::string_view bytes, const std::string& name,
                                                        std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // A PNG opens with 8 signature bytes, then a 4-byte length and the type IHDR at 12; width and
    // height follow at 16 and 20, hence the minimum of 24 bytes.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, b) || bytes.substr(12, 4) != "IHDR") {
        error = "not a PNG picture";
        return nullptr;
    }
    auto be32 = [&](std::size_t at) {
        // Big-endian, widened before shifting so that a high first byte cannot overflow int: 00 00
        // 01 2C gives 300.
        return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
               (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Tested before decoding, because a small file can declare a huge picture and make the decoder
    // allocate for it.
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxSide) ||
        h > static_cast<std::uint32_t>(kMaxSide)) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused (at most " +
                std::to_string(kMaxSide) + " a side)";
        return nullptr;
    }
    auto texture = engine::Texture::DecodePng(b, bytes.size(), name);
    if (!texture) {
        error = "the PNG does not decode";
        return nullptr;
    }
    return engine::Sprite::Create(std::move(texture));
}

engine::WebRequest::Id NativeAdPicture::Load(const std::string& url, Done done) {
    // Nothing is requested, so done is never called; 0 is the id that Cancel ignores.
    if (url.empty()) return 0;
    if (url.rfind(kLocalScheme, 0) == 0) {
        auto& local = engine::Runtime::Current().GetSystem<LocalPictures>();
        std::shared_ptr<engine::Sprite> sprite;
        const std::filesystem::path file = LocalFile(url);
        std::error_code ec;
        // When file_size fails it returns the largest possible value, so an unreadable size ends
        // in the "at most" branch too.
        if (file.empty()) {
            Log::Info("-----------------", "not a picture of the host's folder: ", HostJson::Excerpt(url));
        } else if (!std::filesystem::is_regular_file(file, ec) ||
                   std::filesystem::file_size(file, ec) > kMaxBytes) {
            Log::Info("-----------------", "no picture file of at most ", kMaxBytes,
                      " bytes: ", file.filename().string());
        } else {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            sprite = Decode(bytes, file.filename().string(), error);
            if (!sprite) Log::Info("-----------------", error);
        }
        const engine::WebRequest::Id id = local.nextId++;
        // Refused files are queued as well, with a null sprite, so the caller still gets its
        // answer.
        local.pending.push_back({id, std::move(sprite), std::move(done)});
        return id;
    }
    auto& web = engine::Runtime::Current().GetSystem<engine::WebRequest>();
    return web.GetPicture(
        url,
        [done = std::move(done)](const engine::WebResponse& r) {
            if (!r.ok) {
                Log::Info("-----------------", r.error);
                if (done) done(nullptr);
                return;
            }
            std::string error;
            std::shared_ptr<engine::Sprite> sprite = Decode(r.body, HostJson::Excerpt(r.url), error);
            if (!sprite) Log::Info("-----------------", error);
            if (done) done(std::move(sprite));
        },
        options());
}

void NativeAdPicture::Cancel(engine::WebRequest::Id id) {
    if (id == 0) return;
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    // Without a current runtime there is no system left to ask, so a late cancel does nothing.
    if (!rt) return;
    auto& local = rt->GetSystem<LocalPictures>();
    std::erase_if(local.pending, [id](const LocalPictures::Pending& p) { return p.id == id; });
    rt->GetSystem<engine::WebRequest>().Cancel(id);
}

}  // namespace toyfront
