#pragma once
// Camera-facing particles: bursts (Emit) and continuous emission while playing. Particles live in
// world space once emitted, so a moving emitter leaves a trail. Every random choice comes from
// engine::Random's effect stream, so a seeded run emits the same particles and drawing effects
// never shifts the stream the game plays by. Simulated once a frame after Update
// (scaled time), drawn as camera-facing quads; neighbouring systems (back to front) that share a
// texture and blend mode are one draw call.
//
//   auto* ps = obj->AddComponent<ParticleSystem>();
//   ps->setStartSpeed(4); ps->setGravityModifier(1);
//   ps->Emit(30);                       // a burst, visible on the next rendered frame
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticleShape {
    Sphere,      // directions over the whole sphere
    Hemisphere,  // the upper half (about the emitter's up)
    Cone,        // within shapeAngle degrees of the emitter's forward
};

struct Particle {
    Vector3 position;    // world
    Vector3 velocity;    // world units per second
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float size = 1;      // world units, the quad's side at birth
    float rotation = 0;  // degrees about the view axis
    float spin = 0;      // degrees per second
    Color color = Color::white();
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();
    // Starts playing here (not in Awake) so that setPlayOnAwake(false) right after AddComponent
    // still counts.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Emission.
    void Play();
    // stopEmitting only: live particles finish their lives. Otherwise they are cleared too.
    void Stop(bool clearParticles = false);
    void Clear();
    bool isPlaying() const { return _playing; }
    bool isEmitting() const;
    // Emits count particles at once (also when stopped).
    void Emit(int count);
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    bool IsAlive() const { return _playing || !_particles.empty(); }

    // Main settings.
    float duration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    bool loop() const { return _loop; }
    void setLoop(bool l) { _loop = l; }
    bool playOnAwake() const { return _playOnAwake; }
    void setPlayOnAwake(bool p) { _playOnAwake = p; }
    // Each start value is picked uniformly from [min, max] per particle.
    void setStartLifetime(float minSeconds, float maxSeconds) {
        _lifetime[0] = minSeconds, _lifetime[1] = maxSeconds;
    }
    void setStartLifetime(float seconds) { setStartLifetime(seconds, seconds); }
    float startLifetime() const { return _lifetime[1]; }
    void setStartSpeed(float min, float max) { _speed[0] = min, _speed[1] = max; }
    void setStartSpeed(float speed) { setStartSpeed(speed, speed); }
    float startSpeed() const { return _speed[1]; }
    void setStartSize(float min, float max) { _size[0] = min, _size[1] = max; }
    void setStartSize(float size) { setStartSize(size, size); }
    float startSize() const { return _size[1]; }
    // Colour at birth, picked between the two; alpha fades to endAlpha over the life.
    void setStartColor(const Color& a, const Color& b) { _color[0] = a, _color[1] = b; }
    void setStartColor(const Color& c) { setStartColor(c, c); }
    const Color& startColor() const { return _color[0]; }
    // Multiplies world gravity (-9.81 m/s² on y).
    float gravityModifier() const { return _gravity; }
    void setGravityModifier(float g) { _gravity = g; }
    // Slows particles: fraction of speed lost per second (0 none).
    float drag() const { return _drag; }
    void setDrag(float d) { _drag = d; }
    // Particles per second while playing (0 = bursts only).
    float emissionRate() const { return _rate; }
    void setEmissionRate(float perSecond) { _rate = perSecond; }
    // Bursts emitted on each cycle at the given time since the cycle started.
    void AddBurst(float atSeconds, int count);
    int maxParticles() const { return _maxParticles; }
    void setMaxParticles(int n) { _maxParticles = n < 0 ? 0 : n; }

    // Shape.
    ParticleShape shape() const { return _shape; }
    void setShape(ParticleShape s) { _shape = s; }
    // Particles start this far from the centre, at most (world units).
    float shapeRadius() const { return _radius; }
    void setShapeRadius(float r) { _radius = r; }
    float shapeAngle() const { return _angle; }
    void setShapeAngle(float degrees) { _angle = degrees; }

    // Over the lifetime.
    float endSizeMultiplier() const { return _endSize; }
    void setEndSizeMultiplier(float m) { _endSize = m; }
    float endAlpha() const { return _endAlpha; }
    void setEndAlpha(float a) { _endAlpha = a; }
    // Random spin, degrees per second, picked in [-spin, spin].
    float spin() const { return _spin; }
    void setSpin(float degreesPerSecond) { _spin = degreesPerSecond; }

    // Transparent or additive unlit material; null uses a soft round dot.
    const std::shared_ptr<Material>& material() const { return _material; }
    void setMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }

    // Advances by seconds (the render system calls this once a frame with Time::deltaTime).
    void Simulate(float seconds);
    // Current colour and size of a particle, after the over-lifetime changes.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    int registryIndex = -1;  // kept by the render system

private:
    struct Burst {
        float time;
        int count;
    };
    void EmitOne();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _playCalled = false;  // Play or Stop was called before Start: Start leaves it alone
    bool _playOnAwake = true;
    float _duration = 5.0f;
    bool _loop = true;
    float _cycleTime = 0;
    float _emitAccumulator = 0;
    float _lifetime[2] = {1.5f, 1.5f};
    float _speed[2] = {3.0f, 3.0f};
    float _size[2] = {0.3f, 0.3f};
    Color _color[2] = {Color::white(), Color::white()};
    float _gravity = 0.0f;
    float _drag = 0.0f;
    float _rate = 10.0f;
    std::vector<Burst> _bursts;
    std::size_t _nextBurst = 0;
    int _maxParticles = 1000;
    ParticleShape _shape = ParticleShape::Cone;
    float _radius = 0.1f;
    float _angle = 25.0f;
    float _endSize = 1.0f;
    float _endAlpha = 0.0f;
    float _spin = 0.0f;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
