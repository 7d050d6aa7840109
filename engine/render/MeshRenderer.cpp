/*
 * Registers the component with the RenderSystem while it is enabled, and answers which mesh to
 * draw and where it lies. The mesh queries go through mesh(), which looks up the MeshFilter and
 * leaves it in _filter for its callers to read. bounds() builds a world box from that mesh and
 * keeps it until the transform or the mesh changes.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;

void MeshRenderer::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // A newly set material counts as shared, so the next material() call clones it again.
    _ownsMaterial = false;
}

Material* MeshRenderer::material() {
    if (!_ownsMaterial) {
        _material = _material ? _material->Clone() : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return _material.get();
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = _filter.get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        _filter = f;
    }
    return f ? f->mesh() : nullptr;
}

Mesh* MeshRenderer::MeshSeenFrom(const Vector3& eye) const {
    // This call has to come first: it fills _filter, which the next line reads.
    Mesh* near = mesh();
    MeshFilter* f = _filter.get();
    if (!f || !f->hasLod()) return near;
    const float d = f->lodDistance();
    // Squared lengths save a square root: with a LOD distance of 50 the far mesh takes over once
    // the square exceeds 2500.
    return (transform()->position() - eye).sqrMagnitude() > d * d ? f->lodMesh() : near;
}

Mesh* MeshRenderer::ShadowMesh() const {
    Mesh* near = mesh();
    MeshFilter* f = _filter.get();
    return f && f->hasLod() ? f->lodMesh() : near;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    const Transform* t = transform();
    const std::uint64_t meshId = m ? m->id() : 0, meshVersion = m ? m->version() : 0;
    // A moved transform, a different mesh or a new version of the same mesh each force a rebuild.
    if (t->worldVersion() == _boundsVersion && meshId == _boundsMeshId && meshVersion == _boundsMeshVersion)
        return _boundsCache;
    _boundsVersion = t->worldVersion();
    _boundsMeshId = meshId;
    _boundsMeshVersion = meshVersion;
    if (!m || m->vertexCount() == 0) {
        _boundsCache = Bounds(t->position(), Vector3::zero());
        return _boundsCache;
    }
    // The box of the transformed local box: centre moved, extents through |M|.
    const Matrix4x4& M = t->localToWorldMatrix();
    const Bounds& b = m->bounds();
    const Vector3 c = M.MultiplyPoint3x4(b.center());
    const Vector3 e = b.extents();
    Vector3 ext;
    // Absolute values keep negative matrix terms from shrinking the box: turned 90 degrees about
    // y, extents (1, 2, 3) become (3, 2, 1).
    for (int r = 0; r < 3; ++r)
        ext[r] = std::fabs(M(r, 0)) * e.x + std::fabs(M(r, 1)) * e.y + std::fabs(M(r, 2)) * e.z;
    _boundsCache = Bounds(c, ext * 2.0f);
    return _boundsCache;
}

}  // namespace engine
