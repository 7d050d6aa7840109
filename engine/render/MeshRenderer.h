#pragma once
// Draws the mesh of the MeshFilter on the same object with one material. Renderers sharing a mesh
// and a material are drawn together in one instanced call; tint varies the colour per renderer
// without breaking that (team colours, hit flashes), while material() makes a private copy.
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer final : public Behaviour {
public:
    MeshRenderer();
    void OnEnable() override;
    void OnDisable() override;

    // The shared material (null draws a plain white lit surface).
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call copies the shared one and uses the copy from
    // then on, so changes touch only this renderer (and it no longer batches with the others).
    Material* material();

    // Multiplies the material colour for this renderer only; batching is kept.
    const Color& tint() const { return _tint; }
    void setTint(const Color& c) { _tint = c; }

    bool castShadows() const { return _castShadows; }
    void setCastShadows(bool on) { _castShadows = on; }
    bool receiveShadows() const { return _receiveShadows; }
    void setReceiveShadows(bool on) { _receiveShadows = on; }

    // The mesh drawn (from the MeshFilter on this object), or null.
    Mesh* mesh() const;
    // The mesh drawn for a camera at eye (world): the filter's far version beyond its LOD
    // distance (which may be null: nothing drawn), else mesh().
    Mesh* MeshSeenFrom(const Vector3& eye) const;
    // The mesh drawn into shadow maps: the far version when there is one.
    Mesh* ShadowMesh() const;
    // World-space box around the mesh; an empty box at the object's position without a mesh.
    Bounds bounds() const;

    int registryIndex = -1;  // place in the render system's list (kept by the render system)

private:
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    Color _tint = Color::white();
    bool _castShadows = true;
    bool _receiveShadows = true;
    mutable Ref<MeshFilter> _filter;
    mutable Bounds _boundsCache;
    mutable std::uint64_t _boundsVersion = 0;
    mutable std::uint64_t _boundsMeshId = 0;
    mutable std::uint64_t _boundsMeshVersion = 0;
};

}  // namespace engine
