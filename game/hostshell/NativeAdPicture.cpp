#include "game/hostshell/NativeAdPicture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/hostshell/HostJson.h"

namespace toyfront {

using engine::Log;

engine::WebRequest::Options& NativeAdPicture::options() {
    static engine::WebRequest::Options o{
        .timeoutSeconds = 10.f, .connectTimeoutSeconds = 5.f, .maxBytes = kMaxBytes, .maxRedirects = 3};
    return o;
}

std::shared_ptr<engine::Sprite> NativeAdPicture::Decode(std::string_view bytes, const std::string& name,
                                                        std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, b) || bytes.substr(12, 4) != "IHDR") {
        error = "not a PNG picture";
        return nullptr;
    }
    auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
               (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
    };
    const std::uint32_t w = be32(16), h = be32(20);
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
    if (url.empty()) return 0;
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
    if (engine::Runtime* rt = engine::Runtime::TryCurrent()) rt->GetSystem<engine::WebRequest>().Cancel(id);
}

}  // namespace toyfront
