#pragma once
// The engine system that draws a frame in the render phase (EngineSystem::OnRender): every enabled
// camera in depth order (sky or clear colour, shadow map of the directional light, opaque meshes
// instanced by mesh + material, transparent meshes, particles and 3D text back to front), then the
// 2D overlay (SpriteBatch) that the UI fills. After every Update (OnUpdateEnd) it advances the
// animators and particle systems by the scaled frame time.
//
// Without a GL context (tests, the battle simulator) it draws nothing, but the overlay drawers are
// still called and the components all work. A window (engine/render/window/RenderWindow.h)
// attaches the GL device; the frame size is Screen's (the drawable size the window loop reports).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class Animator;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

struct OverlayDrawerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A captured frame: RGBA8, top row first (the order PNG files use).
struct FrameCapture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    // Pixel with the origin at the bottom-left (screen convention); transparent black outside.
    Color GetPixel(int x, int y) const;
};

class RenderSystem final : public EngineSystem {
public:
    using OverlayDrawer = std::function<void(SpriteBatch&)>;

    RenderSystem();
    ~RenderSystem() override;

    void OnUpdateEnd() override;
    void OnRender() override;

    // Drawable size in pixels (the viewport): Screen::width() x Screen::height(), unless a test
    // fixed another size with setScreenSize.
    Vector2 screenSize() const;
    void setScreenSize(const Vector2& pixels);
    int screenWidth() const { return static_cast<int>(screenSize().x); }
    int screenHeight() const { return static_cast<int>(screenSize().y); }

    // Called every frame after the 3D scene, lower order first, equal orders in the order added.
    // The UI adds one per canvas (order = sorting order). Safe to add or remove from a drawer.
    OverlayDrawerHandle AddOverlayDrawer(OverlayDrawer drawer, int order = 0);
    void RemoveOverlayDrawer(OverlayDrawerHandle handle);
    SpriteBatch& overlay() { return _overlay; }

    // Whether frames really render (a GL context is attached).
    bool hasDevice() const;
    const RenderStats& stats() const { return _stats; }
    int framesRendered() const { return _framesRendered; }

    // Reads the frame last rendered (call after Step and before the buffer swap; the window does
    // this for --screenshot). Empty without a device.
    FrameCapture CaptureFrame() const;
    // Renders only camera, off-screen at width x height pixels (its viewport rect applies to that
    // size), with the scene's light, and returns the picture; empty without a device. Safe in
    // any phase of the frame: the screen's frame is not touched.
    FrameCapture RenderToImage(const Camera& camera, int width, int height);

    // Multisampling of the scene framebuffer (1 = off). Default 4 where the driver allows it.
    int msaaSamples() const { return _msaaSamples; }
    void setMsaaSamples(int samples) { _msaaSamples = samples < 1 ? 1 : samples; }

    // Scene-wide lighting, fog and sky (see RenderSettings.h).
    RenderSettings::State& settings() { return _settings; }

    // Components add themselves when they become active and enabled and remove themselves when
    // they stop; the lists are in no particular order.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(TextMesh* t);
    void Remove(TextMesh* t);
    const std::vector<MeshRenderer*>& renderers() const { return _renderers; }
    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Light*>& lights() const { return _lights; }
    const std::vector<ParticleSystem*>& particleSystems() const { return _particleSystems; }
    const std::vector<Animator*>& animators() const { return _animators; }
    const std::vector<TextMesh*>& textMeshes() const { return _textMeshes; }
    // The light used as the sun this frame: RenderSettings::sun or the first enabled one.
    Light* sun() const;
    // Enabled cameras in drawing order.
    std::vector<Camera*> SortedCameras() const;

private:
    friend class GlRenderer;
    struct Drawer {
        std::uint64_t id;
        int order;
        OverlayDrawer fn;
    };
    void FillOverlay();

    Vector2 _screenSize{1280, 720};
    bool _screenSizeSet = false;
    std::vector<Drawer> _drawers;
    std::uint64_t _nextDrawerId = 1;
    SpriteBatch _overlay;
    RenderStats _stats;
    int _framesRendered = 0;
    int _msaaSamples = 4;
    RenderSettings::State _settings;
    std::vector<MeshRenderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<Animator*> _animators;
    std::vector<TextMesh*> _textMeshes;
};

}  // namespace engine
