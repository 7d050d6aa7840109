/*
 * Turns a label's string and settings into textured glyph quads. The setters only store values;
 * LayoutAt later compares a key of its inputs and, when something differs, lays the text out in
 * pixels at the scaled font size and derives a second copy in local units. Draw and layout() both
 * work out the scale from the screen frame and go through LayoutAt, so they share one stored
 * result. The preferred sizes bypass that result and measure at the unscaled font size.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool SameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}
// Size 14 at scale 1.5 gives 21; size 10 at scale 0.01 gives 1, because the result is never
// allowed to reach 0.
int ScaledSize(int size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

}  // namespace

Font* Text::ResolveFont() const {
    return _font ? _font.get() : Font::Default();
}

// The stored layout is not touched here: the key keeps its own copy of the text, so the next
// LayoutAt notices the difference.
void Text::setText(std::string value) {
    _text = std::move(value);
}
void Text::setFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
}
void Text::setFontSize(int pixels) {
    _settings.fontSize = std::max(1, pixels);
}
void Text::setAlignment(TextAnchor a) {
    _settings.alignment = a;
}
void Text::setLineSpacing(float multiple) {
    _settings.lineSpacing = std::isfinite(multiple) ? multiple : 1.f;
}
void Text::setHorizontalOverflow(HorizontalWrapMode mode) {
    _settings.horizontalOverflow = mode;
}
void Text::setVerticalOverflow(VerticalWrapMode mode) {
    _settings.verticalOverflow = mode;
}
void Text::setResizeTextForBestFit(bool on) {
    _settings.bestFit = on;
}
// The order of minimum and maximum is not enforced here; Layout raises the upper bound to the
// lower one if they cross.
void Text::setResizeTextMinSize(int pixels) {
    _settings.minSize = std::max(1, pixels);
}
void Text::setResizeTextMaxSize(int pixels) {
    _settings.maxSize = std::max(1, pixels);
}

float Text::preferredWidth() const {
    Font* f = ResolveFont();
    if (!f) return 0;
    TextLayout::FontSource src(*f);
    return TextLayout::PreferredWidth(_text, _settings.fontSize, src);
}

float Text::preferredHeight() const {
    Font* f = ResolveFont();
    if (!f) return 0;
    TextLayout::FontSource src(*f);
    return TextLayout::PreferredHeight(_text, rectTransform()->rect().width, _settings, src);
}

const TextLayout::Result& Text::LayoutAt(float scale) {
    Font* f = ResolveFont();
    const Rect r = rectTransform()->rect();
    // Written as a negation so that a NaN scale is caught too. Dropping the key forces a full
    // layout once a font and a positive scale are available.
    if (!f || !(scale > 0)) {
        _key.reset();
        _pixels = {};
        _local = {};
        return _local;
    }
    if (_key && _key->text == _text && SameSettings(_key->settings, _settings) && _key->rect == r &&
        _key->scale == scale && _key->font == f && _key->atlasGeneration == f->atlas().generation())
        return _local;
    Key key{_text, _settings, r, scale, f, 0};

    // Only the three sizes are scaled: line spacing is a multiple of the line height and follows
    // by itself.
    TextLayout::Settings px = _settings;
    px.fontSize = ScaledSize(_settings.fontSize, scale);
    px.minSize = ScaledSize(_settings.minSize, scale);
    px.maxSize = ScaledSize(_settings.maxSize, scale);
    TextLayout::FontSource src(*f);
    _pixels =
        TextLayout::Layout(_text, Rect(r.x * scale, r.y * scale, r.width * scale, r.height * scale), px, src);

    // UVs, strings and glyph indices are the same in both results, so only lengths are divided: at
    // scale 2 a glyph at x 30 moves to 15. The copied fontSize remains the raster size.
    _local = _pixels;
    const float inv = 1.f / scale;
    for (auto& g : _local.glyphs)
        g.rect = Rect(g.rect.x * inv, g.rect.y * inv, g.rect.width * inv, g.rect.height * inv);
    for (auto& l : _local.lines) {
        l.x *= inv;
        l.width *= inv;
        l.baseline *= inv;
    }
    _local.width *= inv;
    _local.height *= inv;
    // Laying out may have grown the atlas; the UVs just fetched belong to the grown one.
    key.atlasGeneration = f->atlas().generation();
    _key = std::move(key);
    return _local;
}

const TextLayout::Result& Text::layout() {
    const ScreenFrame frame = GetScreenFrame();
    const float det = std::fabs(frame.axisX.x * frame.axisY.y - frame.axisX.y * frame.axisY.x);
    // The determinant is the screen area of one local unit square, so its root is the scale: axes
    // (2, 0) and (0, 2) give 4 and then 2. Rotation does not change it.
    return LayoutAt(std::sqrt(det));
}

void Text::Draw(SpriteBatch& batch, float groupAlpha) {
    const Color color = DrawColor(groupAlpha);
    if (color.a <= 0 || _text.empty()) return;
    const ScreenFrame frame = GetScreenFrame();
    const float det = std::fabs(frame.axisX.x * frame.axisY.y - frame.axisX.y * frame.axisY.x);
    const float scale = std::sqrt(det);
    const TextLayout::Result& local = LayoutAt(scale);
    Font* f = ResolveFont();
    if (!f || local.glyphs.empty()) return;
    const Texture* tex = f->texture().get();
    // Unrotated text lands on whole pixels, so each glyph bitmap maps 1:1 onto the screen.
    const bool snap = frame.axisAligned() && std::fabs(frame.axisX.x - frame.axisY.y) < 1e-4f;
    for (std::size_t i = 0; i < local.glyphs.size(); ++i) {
        const auto& g = local.glyphs[i];
        const Rect& uv = g.uv;
        // The order is bottom left, bottom right, top right, top left, and must match the order of
        // the corners below.
        const std::array<Vector2, 4> uvs{Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMax(), uv.yMin()),
                                         Vector2(uv.xMax(), uv.yMax()), Vector2(uv.xMin(), uv.yMax())};
        std::array<Vector2, 4> corners;
        if (snap) {
            const Vector2 bl = frame.Map(g.rect.xMin(), g.rect.yMin());
            const Vector2 p(std::round(bl.x), std::round(bl.y));
            // LayoutAt fills both results together with glyphs in the same order, so index i names
            // the same glyph in each. The pixel size is used here because mapping the local size
            // back could bring in rounding error.
            const Rect& pr = _pixels.glyphs[i].rect;
            corners = {p, p + Vector2(pr.width, 0), p + Vector2(pr.width, pr.height),
                       p + Vector2(0, pr.height)};
        } else {
            corners = {frame.Map(g.rect.xMin(), g.rect.yMin()), frame.Map(g.rect.xMax(), g.rect.yMin()),
                       frame.Map(g.rect.xMax(), g.rect.yMax()), frame.Map(g.rect.xMin(), g.rect.yMax())};
        }
        batch.DrawQuad(corners, uvs, tex, color);
    }
}

}  // namespace engine
