#pragma once
// Base of every engine object (game objects and their components). Each live object holds a
// slot in the runtime's slot table; an engine::Ref keeps the slot and its generation, so a
// reference to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Template;
class Transform;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the lifetime of the runtime; never reused.
    std::uint64_t instanceId() const { return _instanceId; }
    std::uint32_t slot() const { return _slot; }
    std::uint32_t generation() const { return _generation; }

    // Destroy has been called (and any delay has run out): the object goes at the end of this
    // frame. Until then queries still find it and it keeps working.
    bool destroyRequested() const { return _destroyRequested; }

    // Destroys the object (a GameObject with its children and components, or one component) at
    // the end of the current frame, or after delaySeconds of scaled time. Null does nothing.
    static void Destroy(Object* obj, float delaySeconds = 0.f);
    // Destroys at once. For scene tear-down and tests; game code uses Destroy.
    static void DestroyImmediate(Object* obj);
    // Marks an object's root (and so the whole tree) to survive scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    // A fresh copy of a template (see Template.h). With a parent the copy keeps the template's
    // local placement under it; with a position and rotation those are world values.
    static GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);

    // Components of type T on objects active in the hierarchy (or on every object with
    // includeInactive), in creation order. Defined in GameObject.h.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Runtime;
    std::uint64_t _instanceId = 0;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroyRequested = false;
};

}  // namespace engine
