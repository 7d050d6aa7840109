/*
 * Builds a sequence's timeline by moving tweens, callbacks and gaps into its item list. Each call
 * first asks Editable whether the sequence may still change, then Adopt takes a tween over from
 * the registry, and Place or PlaceCallback records it. They share two values: duration, the end of
 * the timeline where Append adds, and lastInsert, the start of the latest addition where Join
 * adds. A refused call leaves the timeline as it was and still returns the sequence for chaining.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenState_impl.h"

namespace engine {

namespace {
using detail::SequenceState;
using detail::TweenState;

// The sequence, if it may still be built: alive, not yet played, not nested in another.
SequenceState* Editable(std::uint64_t handle, const char* what) {
    // A handle that no longer resolves is ignored without a log line.
    TweenState* s = detail::ResolveTween(handle);
    if (!s) return nullptr;
    // The kind test is what makes the cast below valid. Refusing a nested sequence also rules out
    // cycles, since a sequence cannot adopt the one that holds it.
    if (s->kind != TweenState::Kind::Sequence || s->rendered || s->parent) {
        Log::Warning("Sequence.", what, " ignored: the sequence has already started or belongs to another");
        return nullptr;
    }
    return static_cast<SequenceState*>(s);
}

// Takes tween out of the manager's list for seq to own; null (with a log line) if it can't be.
std::unique_ptr<TweenState> Adopt(SequenceState* seq, const Tween& tween, const char* what) {
    TweenState* child = detail::ResolveTween(tween.handle());
    if (!child) {
        Log::Warning("Sequence.", what, ": the tween is not active");
        return nullptr;
    }
    if (child == seq || child->parent || child->rendered) {
        Log::Warning("Sequence.", what,
                     ": the tween is the sequence itself, is already in a sequence or has started");
        return nullptr;
    }
    detail::TweenRegistry* r = detail::CurrentRegistry(false);
    std::unique_ptr<TweenState> owned = r ? r->TakeRoot(child) : nullptr;
    if (!owned) return nullptr;
    // Has to happen before Place, which adds the child's span to the timeline and needs a finite
    // one.
    if (owned->loops < 0) {
        Log::Warning("Sequence.", what,
                     ": endless loops are not allowed in a sequence; the tween plays once");
        owned->loops = 1;
    }
    owned->parent = seq;
    return owned;
}

void Place(SequenceState* seq, std::unique_ptr<TweenState> child, double at, bool front = false) {
    // Read before the child is moved into the item.
    const double span = child->Span();
    SequenceState::Item item;
    item.at = at;
    item.tween = std::move(child);
    if (front)
        seq->items.insert(seq->items.begin(), std::move(item));
    else
        seq->items.push_back(std::move(item));
    // The length only grows: a 1 s tween at 5 makes a 2 s sequence 6 s long, while a short joined
    // one changes nothing.
    seq->duration = std::max(seq->duration, at + span);
    seq->lastInsert = at;
}

void PlaceCallback(SequenceState* seq, std::function<void()> callback, double at, bool front = false) {
    SequenceState::Item item;
    item.at = at;
    item.callback = std::move(callback);
    if (front)
        seq->items.insert(seq->items.begin(), std::move(item));
    else
        seq->items.push_back(std::move(item));
    seq->duration = std::max(seq->duration, at);
    // A callback counts as the last addition too, so a Join after AppendCallback starts at the
    // callback's time.
    seq->lastInsert = at;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (SequenceState* seq = Editable(_handle, "Append"))
        if (auto child = Adopt(seq, tween, "Append")) Place(seq, std::move(child), seq->duration);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (SequenceState* seq = Editable(_handle, "Prepend"))
        if (auto child = Adopt(seq, tween, "Prepend")) {
            const double span = child->Span();
            // The shift comes before Place, or the new tween would be moved as well. With 2 s
            // present and a 0.5 s tween, the old items start 0.5 s later, the length becomes 2.5 s
            // and the new tween sits at 0.
            seq->ShiftItems(span);
            seq->duration += span;
            Place(seq, std::move(child), 0, true);
        }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (SequenceState* seq = Editable(_handle, "Join"))
        if (auto child = Adopt(seq, tween, "Join")) Place(seq, std::move(child), seq->lastInsert);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (SequenceState* seq = Editable(_handle, "Insert")) {
        const double at = detail::CheckedSeconds(atSeconds, "Sequence.Insert");
        if (auto child = Adopt(seq, tween, "Insert")) Place(seq, std::move(child), at);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceState* seq = Editable(_handle, "AppendInterval")) {
        // Set before the length grows: after a 1 s tween and a 0.5 s interval, Join starts at 1
        // and Append at 1.5. The interval itself is no item, only added length.
        seq->lastInsert = seq->duration;
        seq->duration += detail::CheckedSeconds(seconds, "Sequence.AppendInterval");
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceState* seq = Editable(_handle, "PrependInterval")) {
        const double s = detail::CheckedSeconds(seconds, "Sequence.PrependInterval");
        seq->ShiftItems(s);
        seq->duration += s;
        // A following Join starts together with the gap, not after it.
        seq->lastInsert = 0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceState* seq = Editable(_handle, "AppendCallback"))
        PlaceCallback(seq, std::move(callback), seq->duration);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    // Nothing is shifted, as a callback takes no time; it only goes to the front of the list.
    if (SequenceState* seq = Editable(_handle, "PrependCallback"))
        PlaceCallback(seq, std::move(callback), 0, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    // A time past the current end lengthens the sequence up to the callback.
    if (SequenceState* seq = Editable(_handle, "InsertCallback"))
        PlaceCallback(seq, std::move(callback), detail::CheckedSeconds(atSeconds, "Sequence.InsertCallback"));
    return *this;
}

}  // namespace engine
