/*
 * Converts between PNG files and RGBA8 pixels in memory, with stb doing the coding. ReadPng loads
 * the whole file and passes it to DecodePng, which checks the dimensions before any pixels are
 * decoded. WritePng goes the other way through a memory buffer. The readers report failure through
 * the error string, while the writer logs it.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// out is assigned only after decoding has succeeded, so a failure leaves the caller's image as it
// was.
bool ImageFile::DecodePng(const std::uint8_t* bytes, std::size_t size, Image& out, std::string& error) {
    if (!bytes || size == 0) {
        error = "no data";
        return false;
    }
    // stb takes the length as an int, so anything above 2^31 - 1 would not survive the casts
    // below.
    if (size > static_cast<std::size_t>(0x7fffffff)) {
        error = "file too large";
        return false;
    }
    // The size is in the header: refuse oversized pictures before any decoding, with a reason
    // a person can act on (stb would only call them corrupt).
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the signature (8), the chunk length (4), the "IHDR" tag (4), the width (4)
    // and the height (4).
    if (size >= 24 && std::equal(kSignature, kSignature + 8, bytes) &&
        std::equal(bytes + 12, bytes + 16, "IHDR")) {
        // PNG stores numbers with the high byte first: 00 00 04 00 reads as 1024.
        auto be32 = [&](std::size_t at) {
            return (static_cast<std::uint32_t>(bytes[at]) << 24) |
                   (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
                   (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        };
        // Kept unsigned so that a value with the top bit set compares as huge, not as negative.
        const std::uint32_t hw = be32(16), hh = be32(20);
        if (hw > static_cast<std::uint32_t>(Texture::kMaxSize) ||
            hh > static_cast<std::uint32_t>(Texture::kMaxSize)) {
            error = "picture is " + std::to_string(hw) + " x " + std::to_string(hh) + ", larger than " +
                    std::to_string(Texture::kMaxSize) + " on a side";
            return false;
        }
    }
    int w = 0, h = 0, channels = 0;
    // Reject before decoding: stb only checks its own limit, ours is the texture's.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    if (w <= 0 || h <= 0 || w > Texture::kMaxSize || h > Texture::kMaxSize) {
        error = "picture is " + std::to_string(w) + " x " + std::to_string(h) + ", larger than " +
                std::to_string(Texture::kMaxSize) + " on a side";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count.
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out.width = w;
    out.height = h;
    // The cast comes first so that the product is computed in std::size_t rather than int.
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool ImageFile::ReadPng(const std::string& path, Image& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the check for a negative length below catches.
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // A PNG of the largest allowed size compresses far below this; anything bigger is not ours.
    if (length < 0 || length > (std::streamoff(1) << 28)) {
        error = "file too large";
        return false;
    }
    // An empty file gives an empty vector; the read of 0 bytes succeeds and DecodePng then reports
    // "no data".
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.read(reinterpret_cast<char*>(bytes.data()), length);
    if (!in) {
        error = "cannot read file";
        return false;
    }
    return DecodePng(bytes.data(), bytes.size(), out, error);
}

namespace {
// stb may deliver the output in several pieces, so each call appends to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("PNG ", path, ": nothing to write (", width, " x ", height, ")");
        return false;
    }
    std::vector<std::uint8_t> encoded;
    // The last argument is the row stride in bytes, so rows must be tightly packed.
    if (!stbi_write_png_to_func(AppendBytes, &encoded, width, height, 4, rgba, width * 4)) {
        Log::Error("PNG ", path, ": encoding failed");
        return false;
    }
    // Opening truncates the file, so it happens only after encoding has worked; a failed encode
    // leaves an existing file intact.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("PNG ", path, ": cannot open for writing");
        return false;
    }
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    if (!out) {
        Log::Error("PNG ", path, ": write failed");
        return false;
    }
    return true;
}

}  // namespace engine
