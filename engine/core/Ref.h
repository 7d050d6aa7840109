#pragma once
// A reference to an engine object that may be destroyed while the reference is held. It stores
// the object's slot and generation and reads as empty once the object is gone, so game code can
// keep targets, owners and pooled objects across frames without dangling pointers.
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Returns the live object in slot, or null if the slot now holds something else (or nothing).
Object* LookupSlot(std::uint32_t slot, std::uint32_t generation);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {  // NOLINT: implicit from pointer on purpose, like a smart pointer
        if (obj) {
            const Object* o = obj;
            _slot = o->slot();
            _generation = o->generation();
        }
    }
    T* get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(detail::LookupSlot(_slot, _generation));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { _slot = _generation = 0; }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
