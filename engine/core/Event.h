#pragma once
// Multicast callback without result. Listeners attach with += (keeping the handle) and detach
// with -= . Attaching or detaching from inside a listener is safe: a listener added during
// Invoke is first called on the next Invoke, one removed during Invoke is not called again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct EventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventHandle&) const = default;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    EventHandle operator+=(Listener listener) {
        EventHandle h{++_nextId};
        _listeners.push_back({h.id, std::move(listener)});
        return h;
    }
    // Removing a handle that is not attached does nothing.
    Event& operator-=(EventHandle handle) {
        for (auto& l : _listeners)
            if (l.id == handle.id && l.fn) {
                l.fn = nullptr;
                ++_dead;
                break;
            }
        if (_depth == 0) Compact();
        return *this;
    }

    bool HasListeners() const { return _listeners.size() > _dead; }
    std::size_t ListenerCount() const { return _listeners.size() - _dead; }
    void Clear() {
        for (auto& l : _listeners)
            if (l.fn) {
                l.fn = nullptr;
                ++_dead;
            }
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        ++_depth;
        const std::size_t n = _listeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!_listeners[i].fn) continue;
            // Copy: the listener may detach itself (and so clear its slot) while it runs.
            Listener fn = _listeners[i].fn;
            fn(args...);
        }
        if (--_depth == 0) Compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener fn;
    };
    void Compact() {
        if (_dead == 0) return;
        std::erase_if(_listeners, [](const Entry& e) { return !e.fn; });
        _dead = 0;
    }
    std::vector<Entry> _listeners;
    std::uint64_t _nextId = 0;
    std::size_t _dead = 0;
    int _depth = 0;
};

}  // namespace engine
