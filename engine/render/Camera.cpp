/*
 * Converts between world, viewport and screen space for one camera and registers it with the
 * render system while enabled. The screen functions map pixels through pixelRect and leave the
 * rest to their viewport counterparts. Matrices and pixel sizes are computed afresh on each call
 * from the transform, the settings and the current screen size, so nothing has to be invalidated
 * when these change.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void Camera::OnDisable() {
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

Camera* Camera::main() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    RenderSystem* rs = rt->FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    Camera* best = nullptr;
    // The list is unordered; creation order decides between several tagged cameras.
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera") && (!best || c->instanceId() < best->instanceId())) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {};
    RenderSystem* rs = rt->FindSystem<RenderSystem>();
    return rs ? rs->SortedCameras() : std::vector<Camera*>{};
}

void Camera::setFieldOfView(float degrees) {
    // At 180 degrees the tangent of the half angle has no finite value, so the range stops short
    // of it.
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

Rect Camera::pixelRect() const {
    const Vector2 s = Runtime::Current().GetSystem<RenderSystem>().screenSize();
    const float x0 = std::clamp(_rect.xMin(), 0.0f, 1.0f), y0 = std::clamp(_rect.yMin(), 0.0f, 1.0f);
    // Using x0 and y0 as lower bounds keeps the size from going negative. On an 800 pixel wide
    // screen, a rect from 0.5 to 1.25 is cut at 1 and covers pixels 400 to 800.
    const float x1 = std::clamp(_rect.xMax(), x0, 1.0f), y1 = std::clamp(_rect.yMax(), y0, 1.0f);
    return Rect::MinMaxRect(x0 * s.x, y0 * s.y, x1 * s.x, y1 * s.y);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is left out, so scaling the object does not change the view or the depths measured in
    // it.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (_orthographic)
        return Matrix4x4::Ortho(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize,
                                _orthographicSize, _near, _far);
    return Matrix4x4::Perspective(_fieldOfView, a, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip = viewProjectionMatrix() * Vector4(world, 1.0f);
    // Depth is taken in camera space, in world units, because the clip-space z is not a distance.
    // This z is what ViewportToWorldPoint expects back.
    const float depth = worldToCameraMatrix().MultiplyPoint3x4(world).z;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, depth);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    Vector3 view;
    if (_orthographic) {
        view = Vector3(nx * _orthographicSize * aspect(), ny * _orthographicSize, z);
    } else {
        // Half the view's height at depth z is z * t: with a 90 degree field of view t is 1, so at
        // depth 10 the top edge lies 10 units above the axis.
        const float t = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
        view = Vector3(nx * z * t * aspect(), ny * z * t, z);
    }
    const Transform* tr = transform();
    return tr->position() + tr->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // A viewport of no width or height maps to its centre instead of dividing by zero.
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint(Vector3(vx, vy, screen.z));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, _near));
    if (_orthographic) return Ray(nearPoint, transform()->forward());
    // A viewport point keeps to one line through the eye at every depth, so a second point one
    // unit deeper gives the direction. The z passed in is not used.
    const Vector3 farPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, _near + 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportPointToRay(Vector3(vx, vy, 0));
}

}  // namespace engine
