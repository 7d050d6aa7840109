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
        EventHandle h{++nextId_};
        listeners_.push_back({h.id, std::move(listener)});
        return h;
    }
    // Removing a handle that is not attached does nothing.
    Event& operator-=(EventHandle handle) {
        for (auto& l : listeners_)
            if (l.id == handle.id && l.fn) {
                l.fn = nullptr;
                ++dead_;
                break;
            }
        if (depth_ == 0) Compact();
        return *this;
    }

    bool HasListeners() const { return listeners_.size() > dead_; }
    std::size_t ListenerCount() const { return listeners_.size() - dead_; }
    void Clear() {
        for (auto& l : listeners_)
            if (l.fn) {
                l.fn = nullptr;
                ++dead_;
            }
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!listeners_[i].fn) continue;
            // Copy: the listener may detach itself (and so clear its slot) while it runs.
            Listener fn = listeners_[i].fn;
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener fn;
    };
    void Compact() {
        if (dead_ == 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
        dead_ = 0;
    }
    std::vector<Entry> listeners_;
    std::uint64_t nextId_ = 0;
    std::size_t dead_ = 0;
    int depth_ = 0;
};

}  // namespace engine
