/*
 * Carries a spin from the button press to the payout. StartSpin draws the time unit and the
 * winning index and turns them into a final angle, SpinTheWheel moves the wheel to that angle over
 * the following frames, and RewardPlayer pays when it stops. The result is settled before anything
 * moves, and itemNumber carries it from the draw to the payout. The prize table is looked up
 * through RewardSpinScript on each use, while anglePerItem is a value cached by SetupWheel.
 */
#include "game/plugins/SpinWheel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/plugins/RewardSpinScript.h"
#include "game/plugins/RewardSpinUIHandler.h"
#include "game/plugins/SpinWheelSetup.h"

namespace toyfront {

SpinWheel* SpinWheel::instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<SpinWheel>(true);
    return _instance;
}

void SpinWheel::Start() {
    if (!_instance) _instance = this;
    if (!wheelTransform.get()) wheelTransform = transform();
    SetupWheel();
}

// Only the wheel that holds the slot clears it, so destroying a second wheel leaves the registered
// one in place.
SpinWheel::~SpinWheel() {
    if (_instance == this) _instance = nullptr;
}

void SpinWheel::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

const SpinWheelSetup* SpinWheel::Setup() const {
    RewardSpinScript* script = RewardSpinScript::instance();
    return script ? &script->spinWheelSetup : nullptr;
}

void SpinWheel::SetupWheel() {
    spinning = false;
    const SpinWheelSetup* setup = Setup();
    // Without a script or prizes the share becomes 0, which StartSpin and ItemAtAngle read as "not
    // set up yet".
    const std::size_t n = setup ? setup->rewardsList.size() : 0;
    // The exact share of the circle: a whole-degree share would drift the later prizes away from
    // their sectors (with 25 prizes the last would stop 10 degrees off, on its neighbour).
    anglePerItem = n ? 360.f / static_cast<float>(n) : 0.f;
}

float SpinWheel::angle() const {
    engine::Transform* t = wheelTransform.get();
    return t ? t->localEulerAngles().z : 0.f;
}

void SpinWheel::SetAngle(float degrees) {
    if (engine::Transform* t = wheelTransform.get()) t->setLocalEulerAngles(engine::Vector3(0, 0, degrees));
}

int SpinWheel::ItemAtAngle(float degrees) const {
    const SpinWheelSetup* setup = Setup();
    if (!setup || setup->rewardsList.empty() || anglePerItem <= 0) return 0;
    const int n = static_cast<int>(setup->rewardsList.size());
    // fmod keeps the sign of its input, so -30 stays -30 here and the next line makes it 330.
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    // Adding a half rounds to the nearest prize centre, and % n folds the last half sector back
    // onto prize 0: with 8 prizes, 350 / 45 + 0.5 is 8.27, so 8, so 0.
    return static_cast<int>(std::floor(a / anglePerItem + 0.5f)) % n;
}

void SpinWheel::StartSpin() {
    // A second draw during a spin would replace itemNumber while the wheel still heads for the
    // first prize.
    if (spinning) return;
    const SpinWheelSetup* setup = Setup();
    if (!setup || setup->rewardsList.empty()) {
        engine::Log::Warning("reward wheel: no prizes to spin for");
        return;
    }
    // A spin asked for before the wheel's first frame still lands on its prize.
    if (anglePerItem <= 0) SetupWheel();
    if (!wheelTransform.get()) wheelTransform = transform();
    randomTime = engine::Random::Range(setup->spinDurationMin, setup->spinDurationMax);
    itemNumber = setup->GetRandItem();
    const float time = kSecondsPerUnit * static_cast<float>(randomTime);
    // Both factors of the second term are whole numbers, so it adds only full turns and the first
    // term decides where the wheel rests. With 8 prizes, item 3, speed 3 and time unit 1 this is
    // 135 + 1080 = 1215 degrees, which shows as 135.
    const float maxAngle = anglePerItem * static_cast<float>(itemNumber) +
                           static_cast<float>(setup->speed) * static_cast<float>(randomTime) * 360.f;
    StartCoroutine(SpinTheWheel(time, maxAngle));
}

engine::Coroutine SpinWheel::SpinTheWheel(float time, float maxAngle) {
    spinning = true;
    float timer = 0;
    const float start = angle();
    // Measuring from the present angle lets a wheel resting at 135 reach 1215 by turning 1080,
    // without first jumping back to 0.
    const float delta = maxAngle - start;
    const int k = engine::Random::Range(0, static_cast<int>(animationCurves.size()));
    const bool pick = useRandom && !animationCurves.empty();
    if (pick) engine::Log::Info("Animation Curve №", k);
    // The reference is held across frames, so animationCurves must not be resized or replaced
    // while the wheel turns.
    const SpinCurve& curve = pick ? animationCurves[static_cast<std::size_t>(k)] : animationCurve;
    engine::AudioSource* sound = soundWheel.get();
    if (sound && sound->clip()) {
        sound->setLoop(true);
        sound->setPitch(animationCurveSound.Evaluate(0));
        sound->Play();
    }
    // A time of 0 skips the loop, which also keeps timer / time from dividing by zero.
    while (timer < time) {
        SetAngle(start + delta * curve.Evaluate(timer / time));
        timer += engine::Time::deltaTime();
        if (engine::AudioSource* s = soundWheel.get())
            s->setPitch(animationCurveSound.Evaluate(timer / time));
        co_await engine::NextFrame{};
    }
    // The last pass ran with timer still below time, so this closes the remaining gap and puts the
    // wheel exactly on its prize.
    SetAngle(start + delta);
    spinning = false;
    if (engine::AudioSource* s = soundWheel.get()) s->Stop();
    RewardPlayer();
}

void SpinWheel::RewardPlayer() {
    RewardSpinScript* script = RewardSpinScript::instance();
    if (!script) return;
    script->itemNumber = itemNumber;
    const int coins = script->rewardCount();
    engine::Log::Info("Вы выйграли приз №", itemNumber, ": ", coins);
    // One of the two AddMoney calls below is reached, not both, so the coins are handed over once.
    RewardSpinUIHandler* ui = RewardSpinUIHandler::instance();
    if (!ui) {
        // Without its panel the prize is still the player's.
        script->AddMoney(coins);
        return;
    }
    ui->SpinCompleted();
    ui->AddMoney(coins);
}

}  // namespace toyfront
