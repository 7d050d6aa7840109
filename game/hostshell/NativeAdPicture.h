#pragma once
// Downloads the pictures of native adverts with the engine's HTTP GET, under caps that keep an
// advert from hurting the game: a body of at most kMaxBytes, a time-out, and a PNG whose header
// says at most kMaxSide pixels a side, checked before anything is decoded (a tiny file can claim
// 100,000 x 100,000 pixels). Anything refused or failed leaves the picture empty and the game
// running; the reason goes to the log.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/WebRequest.h"

namespace engine {
class Sprite;
}

namespace toyfront {

class NativeAdPicture {
public:
    static constexpr std::size_t kMaxBytes = 2u << 20;
    static constexpr int kMaxSide = 2048;

    using Done = std::function<void(std::shared_ptr<engine::Sprite> sprite)>;

    // The transfer options (tests shorten the time-out).
    static engine::WebRequest::Options& options();
    // Starts the download of url; done runs on the main thread in a later frame with the sprite
    // (the whole picture, pivot at its lower-left corner) or null. An empty url is refused at once
    // (done does not run) and gives 0.
    static engine::WebRequest::Id Load(const std::string& url, Done done);
    static void Cancel(engine::WebRequest::Id id);

    // The picture of downloaded bytes, or null with error set: only PNG within kMaxSide.
    static std::shared_ptr<engine::Sprite> Decode(std::string_view bytes, const std::string& name,
                                                  std::string& error);
};

}  // namespace toyfront
