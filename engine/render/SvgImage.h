#pragma once
// SVG pictures rasterised by librsvg into RGBA8 pixels, so interface art can be authored as vector
// files and rendered at whatever pixel size the screen wants. Only the document's own content is
// drawn: it is parsed from memory with no base file, so references to other files or URLs are
// refused by the library instead of being fetched.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SvgImage {
public:
    // Files larger than this are refused before parsing (interface art is a few kilobytes).
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Parses an SVG document. False with error set (a readable reason) when the text is not a
    // well-formed SVG or has no usable size (width/height or viewBox).
    bool Parse(const std::string& text, std::string& error);
    // Reads and parses a file; the error names the file.
    bool Load(const std::string& path, std::string& error);

    // Size of the document in CSS pixels (96 per inch), from width/height or the viewBox.
    double width() const { return _width; }
    double height() const { return _height; }

    // Draws the whole document scaled to width x height pixels (each in [1, 8192]) as straight
    // (not premultiplied) RGBA8, bottom row first like Texture. False with error set on failure.
    bool Render(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error) const;

    SvgImage() = default;
    ~SvgImage();
    SvgImage(const SvgImage&) = delete;
    SvgImage& operator=(const SvgImage&) = delete;
    SvgImage(SvgImage&& other) noexcept;
    SvgImage& operator=(SvgImage&& other) noexcept;

private:
    void Release();

    void* _handle = nullptr;  // RsvgHandle, kept out of the header
    double _width = 0;
    double _height = 0;
    std::string _name = "SVG";
};

}  // namespace engine
