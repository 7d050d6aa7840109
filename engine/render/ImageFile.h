#pragma once
// PNG reading and writing through our own build of stb (PNG only, pictures limited to
// Texture::kMaxSize on a side), so a picture from outside can never ask for gigabytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageFile {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // top row first
    };
    // Decodes PNG bytes to RGBA8. False with error set (a readable reason) on any failure.
    static bool DecodePng(const std::uint8_t* bytes, std::size_t size, Image& out, std::string& error);
    static bool ReadPng(const std::string& path, Image& out, std::string& error);
    // rgba is width * height * 4 bytes, top row first. Logs and returns false on failure.
    static bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);
};

}  // namespace engine
