/*
 * Keeps the pixels in memory and tells the renderer about changes through a version counter. Files
 * and byte buffers are decoded top row first and flipped on the way in, while FromPixels takes
 * data already in storage order. Edits clip to the picture and raise the version once per call
 * that writes, so one SetPixels block is cheaper to track than many SetPixel calls.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ImageFile.h"

namespace engine {

namespace {
// Atomic, so textures created on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextTextureId{1};
int ClampSize(int v) {
    return std::clamp(v, 1, Texture::kMaxSize);
}
}  // namespace

// The pixel buffer is sized from the clamped members, which works because _width and _height are
// declared before _pixels and so are initialised first.
Texture::Texture(int width, int height)
    : _id(g_nextTextureId++),
      _width(ClampSize(width)),
      _height(ClampSize(height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0) {}

Texture::~Texture() {
    // Reports the id so that GPU data kept under it can be dropped.
    GpuResources::TextureDestroyed(_id);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba,
                                             std::size_t bytes) {
    // Refuses bad sizes before constructing: the constructor would clamp them, and the buffer
    // would no longer match the caller's data.
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture: size ", width, " x ", height, " is outside 1..", kMaxSize);
        return nullptr;
    }
    const std::size_t need = static_cast<std::size_t>(width) * height * 4;
    if (!rgba || bytes != need) {
        Log::Error("Texture: ", width, " x ", height, " needs ", need, " bytes of RGBA, got ", bytes);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(width, height);
    std::memcpy(tex->_pixels.data(), rgba, need);
    return tex;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<Color32>& pixels) {
    // The cast below reads the colours as raw bytes, which needs exactly four bytes per Color32
    // with no padding.
    static_assert(sizeof(Color32) == 4);
    return FromPixels(width, height, reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4);
}

namespace {
// Expects sides within 1..kMaxSize and a full rgba buffer, because the loop uses the image's own
// size rather than the texture's. Writing through pixels() leaves the version at its starting
// value, as nobody else holds the texture yet.
std::shared_ptr<Texture> FromTopDown(const ImageFile::Image& img, const std::string& name) {
    auto tex = std::make_shared<Texture>(img.width, img.height);
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    auto& px = const_cast<std::vector<std::uint8_t>&>(tex->pixels());
    for (int y = 0; y < img.height; ++y)
        std::memcpy(px.data() + row * (img.height - 1 - y), img.rgba.data() + row * y, row);
    tex->setName(name);
    return tex;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    ImageFile::Image img;
    std::string error;
    if (!ImageFile::ReadPng(path, img, error)) {
        Log::Error("Texture ", path, ": ", error);
        return nullptr;
    }
    return FromTopDown(img, path);
}

std::shared_ptr<Texture> Texture::DecodePng(const std::uint8_t* bytes, std::size_t size,
                                            const std::string& name) {
    ImageFile::Image img;
    std::string error;
    if (!ImageFile::DecodePng(bytes, size, img, error)) {
        Log::Error("Texture ", name, ": ", error);
        return nullptr;
    }
    return FromTopDown(img, name);
}

const std::shared_ptr<Texture>& Texture::white() {
    // Created on first use and then shared, so editing it would change every user's white.
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->Fill(Color32(255, 255, 255, 255));
        t->setName("white");
        return t;
    }();
    return tex;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color32();
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color32& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++_version;
}

void Texture::SetPixels(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int yy = y0; yy < y1; ++yy) {
        // Skips the clipped part of the source, whose rows stay w pixels apart. With x = -2 and w
        // = 5 on a wide texture, x0 is 0 and x1 is 3, so each row skips 2 pixels and copies 3.
        const std::uint8_t* src = rgba + (static_cast<std::size_t>(yy - y) * w + (x0 - x)) * 4;
        std::memcpy(&_pixels[(static_cast<std::size_t>(yy) * _width + x0) * 4], src,
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    ++_version;
}

void Texture::Fill(const Color32& c) {
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = c.r;
        _pixels[i + 1] = c.g;
        _pixels[i + 2] = c.b;
        _pixels[i + 3] = c.a;
    }
    ++_version;
}

void Texture::Resize(int width, int height) {
    width = ClampSize(width);
    height = ClampSize(height);
    // Compares the clamped size, so an unchanged size costs neither a copy nor a new upload.
    if (width == _width && height == _height) return;
    std::vector<std::uint8_t> next(static_cast<std::size_t>(width) * height * 4, 0);
    // Only the overlap is copied, row by row because the two row lengths differ. Going from 4 x 4
    // to 6 x 2 keeps the bottom two rows and leaves two transparent columns on the right.
    const int cw = std::min(width, _width), ch = std::min(height, _height);
    for (int y = 0; y < ch; ++y)
        std::memcpy(&next[static_cast<std::size_t>(y) * width * 4],
                    &_pixels[static_cast<std::size_t>(y) * _width * 4], static_cast<std::size_t>(cw) * 4);
    _pixels.swap(next);
    _width = width;
    _height = height;
    ++_version;
}

}  // namespace engine
