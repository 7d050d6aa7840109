/*
 * Turns SVG text into straight RGBA8 pixels through librsvg and cairo. Load reads a file and
 * passes it to Parse, which keeps the librsvg handle and the document size; Render then draws that
 * handle at any requested size and can be called repeatedly. The object owns one reference to the
 * handle, given up in Release. Failures are reported by a false return with a message that starts
 * with the document's name or path.
 */
#include "engine/render/SvgImage.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/render/Texture.h"

namespace engine {

namespace {

RsvgHandle* Handle(void* h) {
    return static_cast<RsvgHandle*>(h);
}

// Copies the message before freeing err, so the GError must not be used afterwards. A null err, or
// one without a message, gives the fallback.
std::string TakeError(GError* err, const char* fallback) {
    std::string msg = err && err->message ? err->message : fallback;
    if (err) g_error_free(err);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    return msg;
}

}  // namespace

SvgImage::~SvgImage() {
    Release();
}

// Leaves other with a null handle, so its destructor does not drop the reference that now belongs
// here.
SvgImage::SvgImage(SvgImage&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)),
      _width(other._width),
      _height(other._height),
      _name(std::move(other._name)) {}

SvgImage& SvgImage::operator=(SvgImage&& other) noexcept {
    // Without this check a self-move would release the handle and then store null.
    if (this != &other) {
        Release();
        _handle = std::exchange(other._handle, nullptr);
        _width = other._width;
        _height = other._height;
        _name = std::move(other._name);
    }
    return *this;
}

void SvgImage::Release() {
    if (_handle) g_object_unref(Handle(_handle));
    _handle = nullptr;
    _width = _height = 0;
}

// Drops the previous document first, so after any failure the object is empty with size 0 x 0, and
// Render refuses to draw. Errors start with _name, which is the last path given to Load or else
// "SVG".
bool SvgImage::Parse(const std::string& text, std::string& error) {
    Release();
    if (text.size() > kMaxBytes) {
        error = _name + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    if (text.empty()) {
        error = _name + ": empty";
        return false;
    }
    GError* err = nullptr;
    // No base file: the document cannot pull in other files or URLs.
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    if (!h) {
        error = _name + ": " + TakeError(err, "not an SVG document");
        return false;
    }
    // Sets the resolution before the size is asked for, because units such as inches depend on it:
    // 2in becomes 192 pixels.
    rsvg_handle_set_dpi(h, 96.0);
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt)) {
        // Only a viewBox (or percentages): take the viewBox's size.
        gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
        if (hasViewBox) {
            w = vb.width;
            hgt = vb.height;
        }
    }
    // Written as a negated "all in range" test so that NaN, for which every comparison is false,
    // is refused too. It also catches the case where neither size nor viewBox was found and w and
    // hgt are still 0.
    if (!(w >= 1 && hgt >= 1 && w <= Texture::kMaxSize && hgt <= Texture::kMaxSize)) {
        g_object_unref(h);
        error = _name + ": no usable size (give width and height or a viewBox)";
        return false;
    }
    _handle = h;
    _width = w;
    _height = hgt;
    return true;
}

bool SvgImage::Load(const std::string& path, std::string& error) {
    _name = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        Release();
        return false;
    }
    std::string text;
    // Reads at most one byte over the limit. That is enough for Parse to see that a huge file is
    // too large, without pulling all of it into memory. gcount then trims the buffer to what was
    // really read.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text, error);
}

bool SvgImage::Render(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error) const {
    if (!_handle) {
        error = _name + ": nothing parsed";
        return false;
    }
    if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        error = _name + ": render size " + std::to_string(width) + " x " + std::to_string(height) +
                " out of range";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = _name + ": out of memory for " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* err = nullptr;
    // The viewport covers the whole surface, so the library scales the document to fit it.
    const bool ok = rsvg_handle_render_document(Handle(_handle), cr, &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(surface);
        error = _name + ": " + TakeError(err, "could not be drawn");
        return false;
    }
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        // Cairo stores the top row first and native-endian premultiplied ARGB words.
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // Flips the rows: at height 3, source row 0 goes to destination row 2.
        std::uint8_t* dst = &rgba[static_cast<std::size_t>(height - 1 - y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication, with a / 2 added to round to nearest. A red of 64 at
            // alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero and
            // alpha 255 needs no change, so both skip this.
            if (a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            dst[x * 4 + 0] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
            dst[x * 4 + 1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
            dst[x * 4 + 2] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace engine
