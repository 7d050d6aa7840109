#pragma once
// One attachment of a listener to an event whose owner may come and go with its scene. Handles
// are only unique within one event, so the hook remembers which event it attached to and
// detaches only from that one; asking it to detach from another (a newer owner) does nothing.
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace toyfront {

template <class... Args>
class EventHook {
public:
    using EventType = engine::Event<Args...>;

    // An earlier attachment to another event is forgotten, not detached: its owner may be gone
    // (the scene it lived in was unloaded before the listener could detach).
    void Attach(EventType& event, std::function<void(Args...)> listener) {
        _event = &event;
        _handle = event += std::move(listener);
    }
    // Detaches when attached to event (the owner's event of the moment, null when it is absent).
    void Detach(EventType* event) {
        if (!_event || event != _event) return;
        *_event -= _handle;
        _event = nullptr;
        _handle = {};
    }
    // Drops the attachment without touching the event (its owner may be gone).
    void Forget() {
        _event = nullptr;
        _handle = {};
    }
    bool attached() const { return _event != nullptr; }
    EventType* event() const { return _event; }

private:
    EventType* _event = nullptr;
    engine::EventHandle _handle;
};

}  // namespace toyfront
