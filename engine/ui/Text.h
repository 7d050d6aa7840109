#pragma once
// A text label: UTF-8, English and Chinese through one font, wrapped and aligned in the object's
// rectangle (see TextLayout for the rules). The text is rasterised at the size it covers on the
// screen (font size times the canvas scale), so scaled canvases stay sharp. The layout is kept
// until something that changes it changes (text, settings, rectangle size, scale, or the font's
// atlas growing).
//
// Without any font file (Debian's fonts-dejavu-core and fonts-droid-fallback) a label lays out as
// empty and draws nothing; the font loader logs what is missing once.
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text final : public Graphic {
public:
    Text() { setColor(Color(0.196f, 0.196f, 0.196f, 1)); }  // dark grey, readable on the default white

    const std::string& text() const { return _text; }
    void setText(std::string value);
    // Null means the default font (Font::Default(): Latin with a Chinese fallback, one atlas).
    const std::shared_ptr<Font>& font() const { return _font; }
    void setFont(std::shared_ptr<Font> font);
    int fontSize() const { return _settings.fontSize; }
    void setFontSize(int pixels);
    TextAnchor alignment() const { return _settings.alignment; }
    void setAlignment(TextAnchor a);
    float lineSpacing() const { return _settings.lineSpacing; }
    void setLineSpacing(float multiple);
    HorizontalWrapMode horizontalOverflow() const { return _settings.horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return _settings.verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return _settings.bestFit; }
    void setResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return _settings.minSize; }
    void setResizeTextMinSize(int pixels);
    int resizeTextMaxSize() const { return _settings.maxSize; }
    void setResizeTextMaxSize(int pixels);

    // Width of the widest line without wrapping, and the wrapped height at the current width, in
    // local units at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;

    // The layout as drawn (local units, relative to the rectangle's pivot), laid out now if stale.
    const TextLayout::Result& layout();

    void Draw(SpriteBatch& batch, float groupAlpha) override;

private:
    Font* ResolveFont() const;
    struct Key {
        std::string text;
        TextLayout::Settings settings;
        Rect rect;
        float scale;
        const Font* font;
        std::uint64_t atlasGeneration;
    };
    const TextLayout::Result& LayoutAt(float scale);

    std::string _text;
    std::shared_ptr<Font> _font;
    TextLayout::Settings _settings;
    std::optional<Key> _key;
    TextLayout::Result _pixels;  // in pixels at the raster size
    TextLayout::Result _local;   // the same in local units
};

}  // namespace engine
