#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld_impl.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Whether the collider is active under root once root is: while a location is being activated
// its children may not be marked active yet when this surface's OnEnable runs.
bool ActiveUnder(const Collider* c, const Transform* root) {
    if (!c->enabled()) return false;
    for (const Transform* t = c->transform(); t && t != root; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}
}  // namespace

bool NavMeshSurface::BuildNavMesh() {
    std::vector<Collider*> sources;
    if (_collectObjects == CollectObjects::Children) {
        for (Collider* c : GetComponentsInChildren<Collider>(true))
            if (ActiveUnder(c, transform())) sources.push_back(c);
    } else {
        for (Collider* c : Object::FindObjectsOfType<Collider>(true))
            if (c->isActiveAndEnabled() ||
                (c->transform()->IsChildOf(transform()) && ActiveUnder(c, transform())))
                sources.push_back(c);
    }
    _built = NavMeshBuilder::Build(_settings, sources);
    if (_built) _buildId = NavigationWorld::Current().impl().meshId;
    return _built;
}

void NavMeshSurface::RemoveData() {
    if (!_built) return;
    _built = false;
    NavigationWorld* w = NavigationWorld::TryCurrent();
    // Only the mesh this surface installed: another location may have built since.
    if (w && w->impl().meshId == _buildId) w->impl().Uninstall();
}

void NavMeshSurface::OnEnable() {
    if (_buildOnEnable) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    RemoveData();
}

}  // namespace engine
