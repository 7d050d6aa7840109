#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared: changing it changes
// every filter that holds it. An optional far version (level of detail) is drawn instead once the
// camera is farther than lodDistance, and always in the shadow pass, where detail is lost anyway;
// a far version of null means the part is not drawn from afar (small details).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    Mesh* mesh() const { return _mesh.get(); }

    // Sets the far version and the distance (world units) beyond which it is drawn; a distance of
    // 0 or less turns the far version off.
    void setLod(std::shared_ptr<Mesh> far, float distance) {
        _lod = std::move(far);
        _lodDistance = distance;
    }
    bool hasLod() const { return _lodDistance > 0; }
    float lodDistance() const { return _lodDistance; }
    Mesh* lodMesh() const { return _lod.get(); }

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Mesh> _lod;
    float _lodDistance = 0;
};

}  // namespace engine
