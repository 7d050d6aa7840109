#pragma once
// An RGBA8 picture in memory that the renderer uploads to the GPU lazily, on the first frame that
// draws it after a change. Rows are stored bottom row first, so pixel (0, 0) is the bottom-left
// corner and UV (0, 0) addresses it, the same as screen coordinates. Without a GL context a
// texture is just pixels: tests and the headless simulator can create, edit and read them.
//
//   auto tex = Texture::LoadPng("content/ui/coin.png");   // null (and a log line) when unreadable
//   auto dot = Texture::FromPixels(2, 2, rgba);           // 2 x 2 x 4 bytes, bottom row first
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // Pictures larger than this on either side are refused (PNG decoding and FromPixels alike).
    static constexpr int kMaxSize = 8192;

    // A transparent black texture of the given size (pixels, clamped to [1, kMaxSize]).
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // rgba holds width * height * 4 bytes, bottom row first. Wrong sizes log an error and give null.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                               std::size_t bytes);
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<Color32>& pixels);
    // Decodes a PNG file or PNG bytes (any bit depth or colour type, converted to RGBA8). A missing,
    // broken or oversized picture logs an error naming it and gives null.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    static std::shared_ptr<Texture> DecodePng(const std::uint8_t* bytes, std::size_t size,
                                              const std::string& name);
    // A shared 1 x 1 opaque white texture: what untextured quads and materials sample.
    static const std::shared_ptr<Texture>& white();

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // RGBA8, bottom row first, width * height * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    Color32 GetPixel(int x, int y) const;           // out of range gives transparent black
    void SetPixel(int x, int y, const Color32& c);  // out of range is ignored
    // Copies a w x h block of RGBA8 (bottom row first) to (x, y); the part outside is clipped.
    void SetPixels(int x, int y, int w, int h, const std::uint8_t* rgba);
    void Fill(const Color32& c);
    // New size; the old pixels stay at the same (x, y), new space is transparent.
    void Resize(int width, int height);

    TextureFilter filter() const { return _filter; }
    void setFilter(TextureFilter f) {
        _filter = f;
        ++_version;
    }
    TextureWrap wrap() const { return _wrap; }
    void setWrap(TextureWrap w) {
        _wrap = w;
        ++_version;
    }
    // Build mipmaps when uploading (for textures seen at a slant in 3D, e.g. ground detail).
    bool mipmaps() const { return _mipmaps; }
    void setMipmaps(bool on) {
        _mipmaps = on;
        ++_version;
    }

    // Unique per texture for the lifetime of the process; the GPU cache keys on it.
    std::uint64_t id() const { return _id; }
    // Bumps on every change: the renderer re-uploads when it differs from what it uploaded.
    std::uint64_t version() const { return _version; }

private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
    int _width;
    int _height;
    std::string _name;
    std::vector<std::uint8_t> _pixels;
    TextureFilter _filter = TextureFilter::Linear;
    TextureWrap _wrap = TextureWrap::Clamp;
    bool _mipmaps = false;
};

}  // namespace engine
