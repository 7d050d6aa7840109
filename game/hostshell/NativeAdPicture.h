#pragma once
// Downloads the pictures of native adverts with the engine's HTTP GET, under caps that keep an
// advert from hurting the game: a body of at most kMaxBytes, a time-out, and a PNG whose header
// says at most kMaxSide pixels a side, checked before anything is decoded (a tiny file can claim
// 100,000 x 100,000 pixels). Anything refused or failed leaves the picture empty and the game
// running; the reason goes to the log.
//
// The desktop host serves its house advert's pictures from a local folder: an address
// "host-picture:NAME" names the file NAME in localFolder. Only plain names are taken (letters,
// digits, '-', '_' and '.', not starting with '.'), so an address can never reach outside the
// folder; the file is read under the same caps and answered in a later frame, like a download.
#include <cstddef>
#include <cstdint>
#include <filesystem>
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
    static constexpr const char* kLocalScheme = "host-picture:";

    // Where "host-picture:" addresses are read from; empty refuses them.
    static inline std::filesystem::path localFolder;
    // The file of a "host-picture:" address inside localFolder, or empty when the address is not
    // one, names no plain file name, or there is no folder.
    static std::filesystem::path LocalFile(std::string_view url);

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
