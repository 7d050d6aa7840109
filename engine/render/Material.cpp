/*
 * Hands out material ids from one shared counter and carries values through creation, copying and
 * lookup. CreateSky and Clone build through the constructor, so each result has its own id, and
 * the sky keeps three of its values in the named maps that GetColor and GetFloat read.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so materials made on several threads at once still get different ids; the first is 1.
std::atomic<std::uint64_t> g_nextMaterialId{1};
}

Material::Material(ShadingModel model, const Color& color)
    : _id(g_nextMaterialId++), _model(model), _color(color) {}

std::shared_ptr<Material> Material::Create(const Color& color, ShadingModel model) {
    return std::make_shared<Material>(model, color);
}

std::shared_ptr<Material> Material::CreateSky(const Color& top, const Color& horizon, const Color& ground,
                                              float exponent) {
    auto m = std::make_shared<Material>(ShadingModel::Sky, top);
    m->setName("Sky");
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_GroundColor", ground);
    m->SetFloat("_Exponent", exponent);
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(_model, _color);
    const std::uint64_t id = m->_id;
    m->_name = _name;
    m->_blend = _blend;
    // The texture object is shared with the original, not duplicated; the named maps below are
    // copied.
    m->_texture = _texture;
    m->_textureScale = _textureScale;
    m->_textureOffset = _textureOffset;
    m->_specular = _specular;
    m->_glossiness = _glossiness;
    m->_emission = _emission;
    m->_fill = _fill;
    m->_doubleSided = _doubleSided;
    m->_drawnWith = _drawnWith;
    m->_colors = _colors;
    m->_floats = _floats;
    m->_id = id;
    return m;
}

// Colour and texture may differ. A base that has a base of its own is refused, so links go one
// level deep.
bool Material::SharesBatchWith(const Material& base) const {
    return &base != this && !base._drawnWith && base._model == _model && base._blend == _blend &&
           base._doubleSided == _doubleSided;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? fallback : it->second;
}

}  // namespace engine
