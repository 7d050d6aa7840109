/*
 * Builds the tweens that animate a Transform. Each shortcut rejects a null transform, fills a
 * ValueState with a getter and a setter on it, and registers that state with the transform as
 * target. Plain moves and scales need only an end value; Euler rotations and DOLookAt work out
 * their end from the start value through resolveEnd. Punches and shakes make the end equal to the
 * start and replace the interpolation with evaluate, which adds a temporary offset to the start.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenState_impl.h"

namespace engine {

namespace {
using detail::ValueState;

// Has to run before a state is built, because the getters and setters use the pointer without
// testing it.
bool Check(Transform* t, const char* what) {
    if (t) return true;
    Log::Warning(what, ": no transform, so no tween was created");
    return false;
}

// Covers the parts that all these tweens share. Callers whose end depends on the start pass an
// empty end and set resolveEnd on the result.
template <class T>
std::unique_ptr<ValueState<T>> Value(std::function<T()> getter, std::function<void(const T&)> setter,
                                     const T& end) {
    auto st = std::make_unique<ValueState<T>>();
    st->getter = std::move(getter);
    st->setter = std::move(setter);
    st->endSetting = end;
    return st;
}

// Hands the state over to the registry and returns only a handle. The transform goes along as the
// target, and what names the shortcut in messages.
Tween Register(std::unique_ptr<detail::TweenState> st, float duration, Transform* t, const char* what) {
    return detail::TweenAccess::MakeTween(detail::RegisterTween(std::move(st), duration, t, what));
}

// One axis of a Vector3 property through its getter and setter.
template <class Get, class Set>
Tween Axis(Transform* t, int axis, float end, float duration, const char* what, Get get, Set set) {
    if (!Check(t, what)) return {};
    auto st = Value<float>([t, axis, get] { return get(t)[axis]; },
                           [t, axis, get, set](const float& v) {
                               // Reads the whole vector again at each write and replaces one
                               // component, so tweens on different axes of one transform can run
                               // together. Writing back a vector saved at the start would undo the
                               // other axes' progress.
                               Vector3 p = get(t);
                               p[axis] = v;
                               set(t, p);
                           },
                           end);
    return Register(std::move(st), duration, t, what);
}

// These small get and set pairs exist so that Axis can take a property as two plain functions.
Vector3 WorldPos(Transform* t) {
    return t->position();
}
void SetWorldPos(Transform* t, const Vector3& v) {
    t->setPosition(v);
}
Vector3 LocalPos(Transform* t) {
    return t->localPosition();
}
void SetLocalPos(Transform* t, const Vector3& v) {
    t->setLocalPosition(v);
}
Vector3 LocalScale(Transform* t) {
    return t->localScale();
}
void SetLocalScale(Transform* t, const Vector3& v) {
    t->setLocalScale(v);
}

// Interpolates the three angles separately and builds a quaternion only when writing. That is what
// lets a turn go past 360 degrees, which a quaternion end could not express.
Tween EulerTween(Transform* t, const Vector3& end, float duration, RotateMode mode, bool local,
                 const char* what) {
    if (!Check(t, what)) return {};
    auto st = Value<Vector3>([t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
                             [t, local](const Vector3& e) {
                                 if (local)
                                     t->setLocalRotation(Quaternion::Euler(e));
                                 else
                                     t->setRotation(Quaternion::Euler(e));
                             },
                             end);
    // A plain pointer is enough, since the state owns the lambda that uses it; an owning pointer
    // would make the state keep itself alive.
    ValueState<Vector3>* raw = st.get();
    st->resolveEnd = [raw, end, mode](const Vector3& start) {
        // Read when the end is resolved, not captured, so the setting may still change after the
        // tween is created.
        if (raw->relative) return start + end;
        // The angles are taken literally: from 0 to 720 is two full turns, and from 350 to 10 goes
        // back by 340.
        if (mode == RotateMode::FastBeyond360) return end;
        // Takes the shortest way on each axis: from 350 to 10 the difference is 20, so the end
        // becomes 370 and the turn goes forward.
        return start + Vector3(Mathf::DeltaAngle(start.x, end.x), Mathf::DeltaAngle(start.y, end.y),
                               Mathf::DeltaAngle(start.z, end.z));
    };
    return Register(std::move(st), duration, t, what);
}

// Tweens the rotation as one value, without going through Euler angles, so extra full turns cannot
// be asked for.
Tween QuaternionTween(Transform* t, const Quaternion& end, float duration, bool local, const char* what) {
    if (!Check(t, what)) return {};
    auto st = Value<Quaternion>([t, local] { return local ? t->localRotation() : t->rotation(); },
                                [t, local](const Quaternion& q) {
                                    if (local)
                                        t->setLocalRotation(q);
                                    else
                                        t->setRotation(q);
                                },
                                end);
    return Register(std::move(st), duration, t, what);
}

// 1 at the punch, dying to exactly 0 at x = 1; negative lobes scaled by elasticity.
float PunchWave(float x, int vibrato, float elasticity) {
    // At least one half swing, so a vibrato of 0 or less still moves out and back once.
    const int halfSwings = std::max(1, vibrato);
    float s = std::sin(Mathf::PI * static_cast<float>(halfSwings) * x);
    if (s < 0.f) s *= elasticity;
    // The sine gives the swing and the second factor the fading. With vibrato 10 and elasticity
    // 0.5, x = 0.05 gives 1 * 0.95, and x = 0.15 gives -0.5 * 0.85 = -0.425. At x = 0 the result
    // is 0, so the punch starts without a jump.
    return s * (1.f - x);
}

Tween PunchVector(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity,
                  bool scale, const char* what) {
    if (!Check(t, what)) return {};
    // At 0 the value never swings past its start to the other side; at 1 it swings back as
    // strongly as out, apart from the fading.
    const float el = Mathf::Clamp01(elasticity);
    auto st =
        scale ? Value<Vector3>([t] { return LocalScale(t); }, [t](const Vector3& v) { SetLocalScale(t, v); },
                               {})
              : Value<Vector3>([t] { return LocalPos(t); }, [t](const Vector3& v) { SetLocalPos(t, v); }, {});
    // The empty end given above is never used: the end is the start itself.
    st->resolveEnd = [](const Vector3& start) { return start; };
    // The offset is added to the stored start, not to the current value, so it cannot build up
    // from frame to frame. It also means the whole vector is overwritten at each write.
    st->evaluate = [punch, vibrato, el](const Vector3& start, const Vector3&, float e) {
        return start + punch * PunchWave(e, vibrato, el);
    };
    return Register(std::move(st), duration, t, what);
}

// Offsets a shake visits, evenly spaced in time, starting and ending at zero.
std::vector<Vector3> ShakePoints(float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    detail::TweenRegistry* r = detail::CurrentRegistry(true);
    std::uint32_t state = r ? r->NextShakeSeed() : 1u;
    // Xorshift maps 0 to 0 for good, and randomUnit would then loop forever, so a zero seed is
    // replaced by a nonzero one.
    if (state == 0) state = 0x9e3779b9u;
    auto next01 = [&state] {
        state ^= state << 13;  // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps the upper 24 bits, which a float holds exactly; dividing by the largest 24-bit
        // number gives 0 to 1, both included.
        return static_cast<float>(state >> 8) / 16777215.f;
    };
    auto randomUnit = [&] {
        for (;;) {
            const Vector3 v(next01() * 2.f - 1.f, next01() * 2.f - 1.f, next01() * 2.f - 1.f);
            const float m = v.sqrMagnitude();
            // Keeps only points inside the unit ball, because normalizing points from the whole
            // cube would favour its corners. Points very near the centre are dropped to avoid
            // dividing by almost nothing.
            if (m > 1e-4f && m <= 1.f) return v / std::sqrt(m);
        }
    };
    // Bad durations are reported when the tween registers; here they only must not blow up.
    const double seconds = duration >= 0.f && std::isfinite(duration) ? duration : 0.0;
    // vibrato counts jumps per second: 10 over 0.5 s gives 5 jumps and so 6 points. The cap limits
    // the size of the list for long or very fast shakes.
    const double wanted = std::min(1e4, std::max(0, vibrato) * seconds);
    // Two jumps are the least that leave a point between the fixed ends, so even a very short
    // shake moves.
    const int jumps = std::max(2, static_cast<int>(std::lround(wanted)));
    const float spread = std::clamp(randomness, 0.f, 180.f);
    // The loop below skips the first and last entries, which stay at their default.
    std::vector<Vector3> points(static_cast<std::size_t>(jumps) + 1);
    Vector3 dir = randomUnit();
    for (int i = 1; i < jumps; ++i) {
        if (i > 1) {
            // Roughly opposite the last direction, turned by up to `spread` degrees.
            const Vector3 axis = Vector3::Cross(dir, randomUnit()).normalized();
            // With a randomness of 0 the angle is 0 and the shake goes back and forth along one
            // line.
            const float angle = (next01() * 2.f - 1.f) * spread;
            // The cross product is perpendicular to dir, so the turn tilts the direction by the
            // full angle. It vanishes when the two vectors are parallel, hence the fallback axis.
            dir = (Quaternion::AngleAxis(angle, axis.sqrMagnitude() > 0 ? axis : Vector3::up()) * -dir)
                      .normalized();
        }
        // With 5 jumps the inner points get the factors 0.8, 0.6, 0.4 and 0.2. Without fading,
        // only the last step brings the value back.
        const float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(jumps) : 1.f;
        // Strength applies per axis, so a component of 0 keeps that axis still.
        points[static_cast<std::size_t>(i)] = Vector3::Scale(dir, strength) * decay;
    }
    return points;
}

Vector3 ShakeAt(const std::vector<Vector3>& points, float e) {
    // Maps progress to a position in the list: with 6 points, e = 0.5 gives 2.5, halfway between
    // points 2 and 3. The clamp is needed because an ease may overshoot, and the index must stay
    // in range.
    const float x = Mathf::Clamp01(e) * static_cast<float>(points.size() - 1);
    const auto i = static_cast<std::size_t>(std::floor(x));
    // At e = 1 there is no next point to blend with.
    if (i + 1 >= points.size()) return points.back();
    return Vector3::LerpUnclamped(points[i], points[i + 1], x - static_cast<float>(i));
}

Tween ShakeVector(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                  bool fadeOut, bool scale, const char* what) {
    if (!Check(t, what)) return {};
    auto st =
        scale ? Value<Vector3>([t] { return LocalScale(t); }, [t](const Vector3& v) { SetLocalScale(t, v); },
                               {})
              : Value<Vector3>([t] { return LocalPos(t); }, [t](const Vector3& v) { SetLocalPos(t, v); }, {});
    st->resolveEnd = [](const Vector3& start) { return start; };
    // The points are drawn once, when the tween is created, so the same progress gives the same
    // offset however often it is evaluated.
    st->evaluate = [points = ShakePoints(duration, strength, vibrato, randomness, fadeOut)](
                       const Vector3& start, const Vector3&, float e) { return start + ShakeAt(points, e); };
    return Register(std::move(st), duration, t, what);
}
}  // namespace

Tween DOMove(Transform* t, const Vector3& end, float d) {
    if (!Check(t, "DOMove")) return {};
    return Register(
        Value<Vector3>([t] { return WorldPos(t); }, [t](const Vector3& v) { SetWorldPos(t, v); }, end), d, t,
        "DOMove");
}
// Index 0 is x, 1 is y and 2 is z, here and in the other single-axis shortcuts. These use the
// world position, so the other two world coordinates are kept.
Tween DOMoveX(Transform* t, float end, float d) {
    return Axis(t, 0, end, d, "DOMoveX", WorldPos, SetWorldPos);
}
Tween DOMoveY(Transform* t, float end, float d) {
    return Axis(t, 1, end, d, "DOMoveY", WorldPos, SetWorldPos);
}
Tween DOMoveZ(Transform* t, float end, float d) {
    return Axis(t, 2, end, d, "DOMoveZ", WorldPos, SetWorldPos);
}

Tween DOLocalMove(Transform* t, const Vector3& end, float d) {
    if (!Check(t, "DOLocalMove")) return {};
    return Register(
        Value<Vector3>([t] { return LocalPos(t); }, [t](const Vector3& v) { SetLocalPos(t, v); }, end), d, t,
        "DOLocalMove");
}
// Keeps the other two local coordinates, which differ from the world ones under a rotated or
// scaled parent.
Tween DOLocalMoveX(Transform* t, float end, float d) {
    return Axis(t, 0, end, d, "DOLocalMoveX", LocalPos, SetLocalPos);
}
Tween DOLocalMoveY(Transform* t, float end, float d) {
    return Axis(t, 1, end, d, "DOLocalMoveY", LocalPos, SetLocalPos);
}
Tween DOLocalMoveZ(Transform* t, float end, float d) {
    return Axis(t, 2, end, d, "DOLocalMoveZ", LocalPos, SetLocalPos);
}

Tween DORotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return EulerTween(t, end, d, mode, false, "DORotate");
}
Tween DOLocalRotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return EulerTween(t, end, d, mode, true, "DOLocalRotate");
}
Tween DORotateQuaternion(Transform* t, const Quaternion& end, float d) {
    return QuaternionTween(t, end, d, false, "DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float d) {
    return QuaternionTween(t, end, d, true, "DOLocalRotateQuaternion");
}

Tween DOLookAt(Transform* t, const Vector3& towards, float d, AxisConstraint axis, const Vector3& up) {
    if (!Check(t, "DOLookAt")) return {};
    auto st =
        Value<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->setRotation(q); }, {});
    // The direction is worked out when the end is resolved, from where the transform is at that
    // moment. The result is a fixed rotation, so later movement of the transform is not followed.
    st->resolveEnd = [t, towards, axis, up](const Quaternion& start) {
        const Vector3 dir = towards - t->position();
        if (dir.sqrMagnitude() < 1e-12f) return start;  // already there: nowhere to look
        const Quaternion look = Quaternion::LookRotation(dir, up);
        if (axis == AxisConstraint::None) return look;
        Vector3 e = start.eulerAngles();
        const Vector3 le = look.eulerAngles();
        // Takes just one Euler angle from the look rotation. With a start of (10, 20, 0), a look
        // of (30, 90, 0) and the Y constraint, the end is (10, 90, 0).
        const int i = axis == AxisConstraint::X ? 0 : axis == AxisConstraint::Y ? 1 : 2;
        e[i] = le[i];
        return Quaternion::Euler(e);
    };
    return Register(std::move(st), d, t, "DOLookAt");
}

Tween DOScale(Transform* t, float end, float d) {
    // The null check and the message are left to the vector overload.
    return DOScale(t, Vector3(end, end, end), d);
}
Tween DOScale(Transform* t, const Vector3& end, float d) {
    if (!Check(t, "DOScale")) return {};
    return Register(
        Value<Vector3>([t] { return LocalScale(t); }, [t](const Vector3& v) { SetLocalScale(t, v); }, end), d,
        t, "DOScale");
}
Tween DOScaleX(Transform* t, float end, float d) {
    return Axis(t, 0, end, d, "DOScaleX", LocalScale, SetLocalScale);
}
Tween DOScaleY(Transform* t, float end, float d) {
    return Axis(t, 1, end, d, "DOScaleY", LocalScale, SetLocalScale);
}
Tween DOScaleZ(Transform* t, float end, float d) {
    return Axis(t, 2, end, d, "DOScaleZ", LocalScale, SetLocalScale);
}

Tween DOPunchPosition(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return PunchVector(t, punch, d, vibrato, elasticity, false, "DOPunchPosition");
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return PunchVector(t, punch, d, vibrato, elasticity, true, "DOPunchScale");
}
Tween DOPunchRotation(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchRotation")) return {};
    const float el = Mathf::Clamp01(elasticity);
    auto st = Value<Quaternion>([t] { return t->localRotation(); },
                                [t](const Quaternion& q) { t->setLocalRotation(q); }, {});
    st->resolveEnd = [](const Quaternion& start) { return start; };
    st->evaluate = [punch, vibrato, el](const Quaternion& start, const Quaternion&, float e) {
        // Multiplying on the right applies the offset in the start rotation's own axes. When the
        // wave is 0 the offset is no rotation, so the tween ends on its start.
        return start * Quaternion::Euler(punch * PunchWave(e, vibrato, el));
    };
    return Register(std::move(st), d, t, "DOPunchRotation");
}

Tween DOShakePosition(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return ShakeVector(t, d, strength, vibrato, randomness, fadeOut, false, "DOShakePosition");
}
Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeVector(t, d, Vector3(strength, strength, strength), vibrato, randomness, fadeOut, false,
                       "DOShakePosition");
}
Tween DOShakeScale(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    // The offset is added to the scale, not multiplied with it, so the same strength shows more on
    // a small object than on a large one.
    return ShakeVector(t, d, strength, vibrato, randomness, fadeOut, true, "DOShakeScale");
}
Tween DOShakeRotation(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Check(t, "DOShakeRotation")) return {};
    auto st = Value<Quaternion>([t] { return t->localRotation(); },
                                [t](const Quaternion& q) { t->setLocalRotation(q); }, {});
    st->resolveEnd = [](const Quaternion& start) { return start; };
    st->evaluate = [points = ShakePoints(d, strength, vibrato, randomness, fadeOut)](
                       const Quaternion& start, const Quaternion&, float e) {
        // The shake points serve as Euler angles here, so strength is the largest angle per axis,
        // applied on top of the start rotation.
        return start * Quaternion::Euler(ShakeAt(points, e));
    };
    return Register(std::move(st), d, t, "DOShakeRotation");
}

}  // namespace engine
