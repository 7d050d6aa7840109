#pragma once
// Text drawn in the 3D world (names over units, floating damage numbers): a line or several of
// UTF-8 text with the shared Font, in the object's xy plane, readable from a camera looking along
// the object's forward. Rasterised at fontSize pixels and sized in world units by characterSize
// (the height of one em). Unlit and alpha-blended; fog applies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Behaviour {
public:
    struct Vertex {
        Vector3 position;  // local, world units
        Vector2 uv;
    };

    void OnEnable() override;
    void OnDisable() override;

    const std::string& text() const { return _text; }
    void setText(std::string t);
    // Null uses Font::Default().
    void setFont(std::shared_ptr<Font> font);
    Font* font() const;
    int fontSize() const { return _fontSize; }
    void setFontSize(int px);
    float characterSize() const { return _characterSize; }
    void setCharacterSize(float worldUnits) {
        _characterSize = worldUnits;
        _dirty = true;
    }
    float lineSpacing() const { return _lineSpacing; }
    void setLineSpacing(float s) {
        _lineSpacing = s;
        _dirty = true;
    }
    TextAnchor anchor() const { return _anchor; }
    void setAnchor(TextAnchor a) {
        _anchor = a;
        _dirty = true;
    }
    TextAlignment alignment() const { return _alignment; }
    void setAlignment(TextAlignment a) {
        _alignment = a;
        _dirty = true;
    }
    const Color& color() const { return _color; }
    void setColor(const Color& c) { _color = c; }
    // Turn to face the camera each frame instead of using the object's rotation.
    bool billboard() const { return _billboard; }
    void setBillboard(bool b) { _billboard = b; }

    // Quads (4 vertices each, bl br tr tl) in local space, rebuilt when the text, font or atlas
    // changed. Empty without a font.
    const std::vector<Vertex>& Build();
    // Local size of the laid-out text, world units.
    Vector2 size();

    int registryIndex = -1;  // kept by the render system

private:
    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 64;
    float _characterSize = 1.0f;
    float _lineSpacing = 1.0f;
    TextAnchor _anchor = TextAnchor::MiddleCenter;
    TextAlignment _alignment = TextAlignment::Center;
    Color _color = Color::white();
    bool _billboard = false;
    bool _dirty = true;
    std::uint64_t _atlasGeneration = 0;
    std::vector<Vertex> _vertices;
    Vector2 _size;
};

}  // namespace engine
