#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared: changing it changes
// every filter that holds it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    Mesh* mesh() const { return _mesh.get(); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
