#pragma once
// A view into the world: perspective (vertical field of view) or orthographic (half height),
// near and far planes, what fills the background, and where on the screen it draws (rect, in
// 0..1 of the drawable). The camera looks along its transform's forward (+z). Screen points are
// pixels with the origin at the bottom-left; the main camera is the enabled one tagged
// "MainCamera".
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // the sky of RenderSettings (a default gradient when none is set)
    SolidColor,  // backgroundColor
    Depth,       // keep the colour of cameras drawn before, clear depth only
    Nothing,
};

class Camera final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return _orthographic; }
    void setOrthographic(bool o) { _orthographic = o; }
    // Vertical field of view, degrees (perspective), clamped to [1, 179].
    float fieldOfView() const { return _fieldOfView; }
    void setFieldOfView(float degrees);
    // Half the vertical extent of the view, world units (orthographic).
    float orthographicSize() const { return _orthographicSize; }
    void setOrthographicSize(float s) { _orthographicSize = s; }
    float nearClipPlane() const { return _near; }
    void setNearClipPlane(float n) { _near = n; }
    float farClipPlane() const { return _far; }
    void setFarClipPlane(float f) { _far = f; }

    CameraClearFlags clearFlags() const { return _clearFlags; }
    void setClearFlags(CameraClearFlags f) { _clearFlags = f; }
    const Color& backgroundColor() const { return _background; }
    void setBackgroundColor(const Color& c) { _background = c; }
    // Cameras draw in increasing depth; a later one draws over the earlier ones.
    float depth() const { return _depth; }
    void setDepth(float d) { _depth = d; }
    // Bit i set draws objects on layer i. Default: every layer.
    int cullingMask() const { return _cullingMask; }
    void setCullingMask(int mask) { _cullingMask = mask; }
    // Viewport in 0..1 of the drawable (origin bottom-left), default the whole screen.
    const Rect& rect() const { return _rect; }
    void setRect(const Rect& r) { _rect = r; }

    // The viewport in pixels, and its size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // screen (pixels, origin bottom-left; z ignored) to a world ray from the near plane.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // world to screen: x, y pixels, z the distance in world units in front of the camera (negative
    // behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // screen x, y with z world units in front of the camera back to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // Viewport space: x, y in 0..1 of the camera rect, z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    int registryIndex = -1;  // kept by the render system

private:
    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _background{0.19f, 0.3f, 0.47f, 1.0f};
    float _depth = 0.0f;
    int _cullingMask = ~0;
    Rect _rect{0, 0, 1, 1};
};

}  // namespace engine
