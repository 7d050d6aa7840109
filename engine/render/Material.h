#pragma once
// How a surface is shaded: colour, optional texture, and the shading model. Materials are shared
// (std::shared_ptr): every renderer using one material (with the same mesh) is drawn in one
// instanced call, so give many objects the same material and vary them with MeshRenderer::tint.
// Named extra values (SetColor / SetFloat) carry what a shading model needs beyond the basics,
// e.g. the sky's "_HorizonColor".
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShadingModel {
    Lit,    // directional light, shadows, ambient, fog, a plastic highlight
    Unlit,  // colour x texture x vertex colour, fog only
    Sky,    // vertical gradient: color (top), "_HorizonColor", "_GroundColor", "_Exponent"
};

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque surfaces, back to front, no depth writes
    Additive,     // glows (sparks, muzzle flashes)
};

class Material {
public:
    explicit Material(ShadingModel model = ShadingModel::Lit, const Color& color = Color::white());
    static std::shared_ptr<Material> Create(const Color& color, ShadingModel model = ShadingModel::Lit);
    // A gradient sky for RenderSettings::setSkybox.
    static std::shared_ptr<Material> CreateSky(const Color& top, const Color& horizon, const Color& ground,
                                               float exponent = 1.0f);
    // A copy with a new id (what MeshRenderer::material() makes for per-renderer changes).
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    ShadingModel shadingModel() const { return _model; }
    void setShadingModel(ShadingModel m) { _model = m; }
    BlendMode blendMode() const { return _blend; }
    void setBlendMode(BlendMode b) { _blend = b; }

    const Color& color() const { return _color; }
    void setColor(const Color& c) { _color = c; }
    // Null means untextured (white).
    const std::shared_ptr<Texture>& mainTexture() const { return _texture; }
    void setMainTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    Vector2 textureScale() const { return _textureScale; }
    void setTextureScale(const Vector2& s) { _textureScale = s; }
    Vector2 textureOffset() const { return _textureOffset; }
    void setTextureOffset(const Vector2& o) { _textureOffset = o; }

    // Lit only: highlight strength (0 matte .. 1 shiny) and tightness (0 broad .. 1 sharp).
    float specular() const { return _specular; }
    void setSpecular(float s) { _specular = s; }
    float glossiness() const { return _glossiness; }
    void setGlossiness(float g) { _glossiness = g; }
    // Added light that ignores shading (lamps, hot metal).
    const Color& emission() const { return _emission; }
    void setEmission(const Color& e) { _emission = e; }
    // Lit only: light of its own that the surface gets on top of the scene's, multiplied by its
    // colour (so it brightens without changing the hue): a fill that keeps the foreground readable
    // when the scene is dark.
    const Color& fill() const { return _fill; }
    void setFill(const Color& f) { _fill = f; }
    // Draw back faces too (leaves, flags, thin planes).
    bool doubleSided() const { return _doubleSided; }
    void setDoubleSided(bool d) { _doubleSided = d; }

    // Drawn inside base's instanced batches instead of batches of its own: a mesh shown under
    // either material is one draw, each copy shaded with its own material's colour, texture,
    // highlight, emission and fill. Meant for a look some renderers switch to one by one (a
    // burnt copy of a toy) that would otherwise add a draw per mesh. Taken only while both share
    // shading model, blend mode and sidedness and base is not itself drawn with another; of the
    // materials drawn with one base, the first met in a frame shares each batch, the others draw
    // on their own. Null (the default) draws this material alone.
    const std::shared_ptr<Material>& drawnWith() const { return _drawnWith; }
    void setDrawnWith(std::shared_ptr<Material> base) { _drawnWith = std::move(base); }
    // Whether drawnWith() is taken, as the renderer checks it.
    bool SharesBatchWith(const Material& base) const;

    void SetColor(const std::string& name, const Color& c) { _colors[name] = c; }
    Color GetColor(const std::string& name, const Color& fallback = Color()) const;
    bool HasColor(const std::string& name) const { return _colors.count(name) != 0; }
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;

    // Unique per material; renderers batch by it.
    std::uint64_t id() const { return _id; }

private:
    std::uint64_t _id;
    std::string _name;
    ShadingModel _model;
    BlendMode _blend = BlendMode::Opaque;
    Color _color;
    std::shared_ptr<Texture> _texture;
    Vector2 _textureScale{1, 1};
    Vector2 _textureOffset{0, 0};
    float _specular = 0.35f;
    float _glossiness = 0.6f;
    Color _emission{0, 0, 0, 0};
    Color _fill{0, 0, 0, 0};
    bool _doubleSided = false;
    std::shared_ptr<Material> _drawnWith;
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
};

}  // namespace engine
