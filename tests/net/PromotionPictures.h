#pragma once
// Pictures for the promotion tests: a real small PNG of one colour, and a header that claims
// 100,000 x 100,000 pixels in a few dozen bytes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "tests/support/TempDir.h"

namespace toyfront::test {

inline std::string SolidPng(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::test::TempDir dir("promo-png");
    const std::string file = (dir.path() / "p.png").string();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    engine::ImageFile::WritePng(file, size, size, rgba.data());
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Signature and an IHDR chunk saying 100000 x 100000, 8-bit RGBA; no pixel data follows.
inline std::string HugeClaimPng() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0dIHDR", 8);
    png += std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    png += std::string("\0\0\0\0", 4);  // CRC, never read: the size is refused first
    return png;
}

}  // namespace toyfront::test
