/*
 * Entry points through which game code creates and destroys objects; the work and the bookkeeping
 * belong to the current runtime. Instantiate wraps creation, parenting and the template's builder
 * in a build, so that behaviours wake only once the copy is complete.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"
#include "engine/core/Template.h"

namespace engine {

Object::~Object() {
    // Generation 0 means no slot is held, either because none was given or because the runtime has
    // already released it.
    if (_generation != 0)
        if (Runtime* rt = Runtime::TryCurrent()) rt->impl().ReleaseSlot(this);
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    Runtime::Current().impl().RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || obj->_generation == 0) return;
    Runtime::Current().impl().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    obj->transform()->root()->gameObject()->_survives = true;
}

GameObject* Object::Instantiate(const Template& original, Transform* parent) {
    auto& m = Runtime::Current().impl();
    // Marks where this build's wake entries begin, so EndBuild leaves earlier ones alone.
    const std::size_t first = m.pendingWake.size();
    m.BeginBuild();
    GameObject* root = m.CreateObject(original.name());
    if (parent) root->transform()->SetParent(parent, false);
    if (original.builder()) original.builder()(*root);
    // Done before EndBuild: Wake skips inactive objects, so a copy stored inactive gets no Awake
    // yet.
    if (!original.storedActive()) {
        root->_activeSelf = false;
        m.RecomputeActiveSilently(root, false);
    }
    m.EndBuild(first);
    return root;
}

GameObject* Object::Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    auto& m = Runtime::Current().impl();
    const std::size_t first = m.pendingWake.size();
    m.BeginBuild();
    GameObject* root = Instantiate(original, parent);  // nested build: waking waits for ours
    root->transform()->SetPositionAndRotation(position, rotation);
    m.EndBuild(first);
    return root;
}

}  // namespace engine
