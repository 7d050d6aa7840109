/*
 * Emits particles from a shape around the transform, then ages, moves and removes them. Simulate
 * drives it: it first advances the living particles, then, while playing, turns elapsed time into
 * a continuous flow and timed bursts. Both go through Emit, which enforces the particle limit, and
 * EmitOne, which draws each particle's start values. ColorOf and SizeOf derive the current look
 * from age without changing the particle.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

// Uniform on the unit sphere from two draws (Archimedes: z uniform, angle uniform).
Vector3 RandomDirection() {
    const float z = Random::EffectRange(-1.0f, 1.0f);
    const float a = Random::EffectRange(0.0f, 2 * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::Start() {
    // An earlier Play or Stop wins over play-on-awake, so stopping a new system before its Start
    // keeps it silent.
    if (_playOnAwake && !_playCalled) Play();
}

void ParticleSystem::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void ParticleSystem::OnDisable() {
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

void ParticleSystem::Play() {
    _playCalled = true;
    // Playing again while already playing does not restart the cycle; call Stop first for that.
    // Particles from an earlier run stay alive either way.
    if (_playing) return;
    _playing = true;
    _cycleTime = 0;
    _emitAccumulator = 0;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool clearParticles) {
    _playCalled = true;
    _playing = false;
    if (clearParticles) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

bool ParticleSystem::isEmitting() const {
    return _playing && (_rate > 0 || !_bursts.empty());
}

void ParticleSystem::AddBurst(float atSeconds, int count) {
    Burst b{std::max(0.0f, atSeconds), std::max(0, count)};
    // Simulate walks the bursts with a single index, so they must stay sorted by time. upper_bound
    // puts a burst after those with an equal time, keeping the order in which they were added.
    auto at = std::upper_bound(_bursts.begin(), _bursts.end(), b.time,
                               [](float t, const Burst& x) { return t < x.time; });
    _bursts.insert(at, b);
}

void ParticleSystem::Emit(int count) {
    // At the limit the rest of the request is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const Transform* t = transform();
    Vector3 dir;
    Vector3 offset;
    switch (_shape) {
        case ParticleShape::Sphere:
            dir = RandomDirection();
            offset = dir * (_radius * Random::EffectValue());
            break;
        case ParticleShape::Hemisphere: {
            Vector3 d = RandomDirection();
            // The random z axis becomes local up.
            dir = t->rotation() * Vector3(d.x, std::fabs(d.z), d.y);
            offset = dir * (_radius * Random::EffectValue());
            break;
        }
        case ParticleShape::Cone: {
            const float cosMax = std::cos(std::clamp(_angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
            // Drawing the cosine uniformly spreads directions evenly over the cone's cap; a
            // uniform angle would crowd them around the axis. At 25 degrees cz runs from 1 down to
            // about 0.906.
            const float cz = Mathf::Lerp(1.0f, cosMax, Random::EffectValue());
            const float a = Random::EffectRange(0.0f, 2 * Mathf::PI);
            const float s = std::sqrt(std::max(0.0f, 1 - cz * cz));
            dir = t->rotation() * Vector3(s * std::cos(a), s * std::sin(a), cz);
            // The square root makes start points even over the disc: a quarter of them fall within
            // half the radius, matching its share of the area.
            const float r = _radius * std::sqrt(Random::EffectValue());
            const float b = Random::EffectRange(0.0f, 2 * Mathf::PI);
            offset = t->rotation() * Vector3(r * std::cos(b), r * std::sin(b), 0);
            break;
        }
    }
    Particle p;
    p.position = t->position() + offset;
    p.velocity = dir * Random::EffectRange(_speed[0], _speed[1]);
    // The floor of a millisecond keeps the age / lifetime division in ColorOf and SizeOf away from
    // zero.
    p.lifetime = std::max(1e-3f, Random::EffectRange(_lifetime[0], _lifetime[1]));
    p.size = Random::EffectRange(_size[0], _size[1]);
    p.color = Color::Lerp(_color[0], _color[1], Random::EffectValue());
    p.rotation = Random::EffectRange(0.0f, 360.0f);
    // Without spin no random number is drawn, so switching spin on shifts the later draws of a
    // seeded run.
    p.spin = _spin != 0 ? Random::EffectRange(-_spin, _spin) : 0.0f;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what exists first, so a burst emitted this frame is drawn where it was born.
    const Vector3 g(0, -kGravity * _gravity, 0);
    // Clamped so that strong drag or a long step stops a particle instead of reversing it: drag 2
    // over 0.1 s keeps 0.8 of the velocity, over 1 s none.
    const float keep = std::max(0.0f, 1.0f - _drag * dt);
    std::size_t out = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        // Survivors slide down over the expired ones, which keeps their order and needs no second
        // list.
        _particles[out++] = p;
    }
    _particles.resize(out);

    // A stopped system gets this far, so its remaining particles still live out their time.
    if (!_playing) return;
    _cycleTime += dt;
    _emitAccumulator += _rate * dt;
    // Whole particles are emitted and the fraction carries over. At 10 per second and steps of
    // 0.016 s the sum grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    const int n = static_cast<int>(_emitAccumulator);
    _emitAccumulator -= static_cast<float>(n);
    Emit(n);
    const float duration = std::max(_duration, 1e-3f);
    for (;;) {
        // Capping at the duration keeps bursts set later than the cycle's end from firing in a
        // long step.
        while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= std::min(_cycleTime, duration)) {
            Emit(_bursts[_nextBurst].count);
            ++_nextBurst;
        }
        if (_cycleTime < duration) break;
        if (!_loop) {
            _playing = false;
            break;
        }
        // The overshoot is kept, and the loop goes round again for bursts early in the new cycle.
        // With a duration of 5, a time of 5.2 becomes 0.2, and a burst at 0 fires in this same
        // step.
        _cycleTime -= duration;
        _nextBurst = 0;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = p.color;
    c.a *= Mathf::Lerp(1.0f, _endAlpha, t);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * Mathf::Lerp(1.0f, _endSize, t);
}

}  // namespace engine
