#pragma once
// Tweens of a Transform: position, rotation, look-at, scale, punch and shake. Each reads its start
// value when it starts (after its delay), holds the transform as its target (killed with the
// object, found by DOTween::Kill(transform)) and returns the handle for the fluent setters. A null
// transform logs a warning and returns an empty handle. Durations are seconds, positions world
// units (Local...: relative to the parent), angles degrees.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Fast: each Euler angle turns the short way (never more than 180 degrees).
// FastBeyond360: angles go from start to end as numbers, so (0, 720, 0) spins twice.
enum class RotateMode { Fast, FastBeyond360 };
// Which single Euler angle a look-at may change (None: the full rotation).
enum class AxisConstraint { None, X, Y, Z };

Tween DOMove(Transform* transform, const Vector3& endPosition, float durationSeconds);
Tween DOMoveX(Transform* transform, float endX, float durationSeconds);
Tween DOMoveY(Transform* transform, float endY, float durationSeconds);
Tween DOMoveZ(Transform* transform, float endZ, float durationSeconds);
Tween DOLocalMove(Transform* transform, const Vector3& endLocalPosition, float durationSeconds);
Tween DOLocalMoveX(Transform* transform, float endX, float durationSeconds);
Tween DOLocalMoveY(Transform* transform, float endY, float durationSeconds);
Tween DOLocalMoveZ(Transform* transform, float endZ, float durationSeconds);

// To Euler angles (degrees); SetRelative adds them to the start angles.
Tween DORotate(Transform* transform, const Vector3& endEulerDegrees, float durationSeconds,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, const Vector3& endEulerDegrees, float durationSeconds,
                    RotateMode mode = RotateMode::Fast);
// Spherical interpolation along the shorter arc (Back/Elastic ease past the ends).
Tween DORotateQuaternion(Transform* transform, const Quaternion& endRotation, float durationSeconds);
Tween DOLocalRotateQuaternion(Transform* transform, const Quaternion& endLocalRotation,
                              float durationSeconds);
// Turns the transform's forward towards the world point `towards` (taken from where the transform
// is when the tween starts), keeping its up as close to `up` as possible.
Tween DOLookAt(Transform* transform, const Vector3& towards, float durationSeconds,
               AxisConstraint axis = AxisConstraint::None, const Vector3& up = Vector3::up());

// Local scale.
Tween DOScale(Transform* transform, float endUniformScale, float durationSeconds);
Tween DOScale(Transform* transform, const Vector3& endScale, float durationSeconds);
Tween DOScaleX(Transform* transform, float endX, float durationSeconds);
Tween DOScaleY(Transform* transform, float endY, float durationSeconds);
Tween DOScaleZ(Transform* transform, float endZ, float durationSeconds);

// Punch: swings towards start + punch and back, vibrato half-swings that die away, ending exactly
// where it began. elasticity in [0, 1]: 1 swings as far past the start as towards the punch, 0
// never goes past the start. Position in local space; rotation as local Euler degrees.
Tween DOPunchPosition(Transform* transform, const Vector3& punch, float durationSeconds, int vibrato = 10,
                      float elasticity = 1.f);
Tween DOPunchScale(Transform* transform, const Vector3& punch, float durationSeconds, int vibrato = 10,
                   float elasticity = 1.f);
Tween DOPunchRotation(Transform* transform, const Vector3& punchDegrees, float durationSeconds,
                      int vibrato = 10, float elasticity = 1.f);

// Shake: jumps between random offsets (at most strength on each axis, vibrato jumps per second),
// each roughly opposite the last (randomness, degrees 0..180, widens that), fading out if asked,
// and ends exactly where it began. Reproducible: the offsets come from a generator of the tween
// system, not from the game's random stream.
Tween DOShakePosition(Transform* transform, float durationSeconds, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform* transform, float durationSeconds, float strength = 1.f, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakeScale(Transform* transform, float durationSeconds, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.f, bool fadeOut = true);
Tween DOShakeRotation(Transform* transform, float durationSeconds, const Vector3& strengthDegrees,
                      int vibrato = 10, float randomness = 90.f, bool fadeOut = true);

}  // namespace engine
