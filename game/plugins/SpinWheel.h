#pragma once
// The reward wheel itself: a spin draws its prize first, then turns the wheel along an easing
// curve for 5 x the drawn time unit, whirring with a pitch that follows its own curve, and stops
// exactly on the prize it pays. Prize i sits at i x anglePerItem degrees clockwise from the
// wheel's top, so the wheel turned by that angle (counter-clockwise) shows it under the pointer.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/plugins/SpinCurve.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace toyfront {

class SpinWheelSetup;

class SpinWheel : public engine::Behaviour {
public:
    static constexpr float kSecondsPerUnit = 5.f;

    bool spinning = false;
    float anglePerItem = 0;  // degrees
    int randomTime = 0;      // the spin-time unit drawn for this spin
    int itemNumber = 0;      // the prize drawn
    engine::Ref<engine::AudioSource> soundWheel;
    bool useRandom = false;
    SpinCurve animationCurveSound = SpinCurve::FromKeys({{0, 1}, {1, 1}});
    SpinCurve animationCurve = SpinCurve::FromEase(engine::Ease::OutQuart);
    std::vector<SpinCurve> animationCurves;
    // The wheel's picture, turned about its face axis; this object's own when not set.
    engine::Ref<engine::Transform> wheelTransform;

    static SpinWheel* instance();

    void Start() override;
    void OnDestroy() override;
    // A component destroyed before it ever woke gets no OnDestroy: the shared slot is freed here too.
    ~SpinWheel() override;

    // Takes the prize count from the setup: 360 / count degrees per prize.
    void SetupWheel();
    // Draws the time unit and the prize and turns the wheel; ignored while it turns.
    void StartSpin();
    engine::Coroutine SpinTheWheel(float time, float maxAngle);
    // Pays the prize drawn and tells the panel.
    void RewardPlayer();

    // The wheel's angle about its face axis, degrees in [0, 360).
    float angle() const;
    // The prize under the pointer when the wheel stands at this angle.
    int ItemAtAngle(float degrees) const;

private:
    const SpinWheelSetup* Setup() const;
    void SetAngle(float degrees);
    static inline SpinWheel* _instance = nullptr;
};

}  // namespace toyfront
