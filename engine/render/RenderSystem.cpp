/*
 * Keeps the lists of active render components and runs the frame's render-side work. Components
 * add and remove themselves, and their registryIndex ties each one to its slot. OnUpdateEnd
 * advances animators and then particles; OnRender rebuilds the 2D overlay and hands the whole
 * system to the graphics device, if there is one. Without a device the overlay drawers still run
 * and frames are still counted, while image requests return an empty capture.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {
// Each registered component keeps its index in the list, so removal is O(1) (swap with the last).
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    // An index of 0 or more means already registered, so adding twice has no effect.
    if (item->registryIndex >= 0) return;
    item->registryIndex = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    const int i = item->registryIndex;
    // Checks that the slot really holds this item, so removing one that is not in the list changes
    // nothing.
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
    // Removing A from [A, B, C] gives [C, B] with C at index 0. List order therefore changes with
    // removals, and code that needs a fixed order must sort or compare ids.
    list[i] = list.back();
    list[i]->registryIndex = i;
    list.pop_back();
    // Must come last: when the item is itself the last entry, the swap above has just written its
    // old index back.
    item->registryIndex = -1;
}
}  // namespace

void RenderSystem::Add(MeshRenderer* r) {
    AddTo(_renderers, r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    RemoveFrom(_renderers, r);
}
void RenderSystem::Add(Camera* c) {
    AddTo(_cameras, c);
}
void RenderSystem::Remove(Camera* c) {
    RemoveFrom(_cameras, c);
}
void RenderSystem::Add(Light* l) {
    AddTo(_lights, l);
}
void RenderSystem::Add(ParticleSystem* p) {
    AddTo(_particleSystems, p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    RemoveFrom(_particleSystems, p);
}
void RenderSystem::Add(Animator* a) {
    AddTo(_animators, a);
}
void RenderSystem::Remove(Animator* a) {
    RemoveFrom(_animators, a);
}
void RenderSystem::Add(TextMesh* t) {
    AddTo(_textMeshes, t);
}
void RenderSystem::Remove(TextMesh* t) {
    RemoveFrom(_textMeshes, t);
}

Color FrameCapture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color();
    // Rows are stored top first while y counts from the bottom. In an image 10 wide and 4 high,
    // pixel (2, 0) lies in stored row 3 and starts at byte (3 * 10 + 2) * 4 = 128.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f);
}

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

Vector2 RenderSystem::screenSize() const {
    // A size set explicitly wins over the real screen until RenderToImage restores an earlier
    // state. Both paths give at least 1 x 1, so an aspect ratio never divides by zero.
    if (_screenSizeSet) return _screenSize;
    return Vector2(static_cast<float>(std::max(1, Screen::width())),
                   static_cast<float>(std::max(1, Screen::height())));
}

void RenderSystem::setScreenSize(const Vector2& pixels) {
    _screenSize = Vector2(std::max(1.0f, std::round(pixels.x)), std::max(1.0f, std::round(pixels.y)));
    _screenSizeSet = true;
}

OverlayDrawerHandle RenderSystem::AddOverlayDrawer(OverlayDrawer drawer, int order) {
    const std::uint64_t id = _nextDrawerId++;
    Drawer d{id, order, std::move(drawer)};
    // Lower orders draw first, and drawers of equal order keep the sequence in which they were
    // added.
    auto at = std::upper_bound(_drawers.begin(), _drawers.end(), order,
                               [](int o, const Drawer& x) { return o < x.order; });
    _drawers.insert(at, std::move(d));
    return OverlayDrawerHandle{id};
}

void RenderSystem::RemoveOverlayDrawer(OverlayDrawerHandle handle) {
    for (auto& d : _drawers)
        if (d.id == handle.id)
            d.fn = nullptr;  // compacted after the walk, so removal inside a drawer is safe
}

void RenderSystem::FillOverlay() {
    _overlay.Clear();
    _overlay.setScreenSize(screenSize());
    // By id, not by index: drawers may add or remove drawers while this runs.
    std::vector<std::uint64_t> ids;
    // The ids are fixed before the walk, so a drawer added during it first runs on the next fill.
    ids.reserve(_drawers.size());
    for (auto& d : _drawers) ids.push_back(d.id);
    for (std::uint64_t id : ids) {
        auto it =
            std::find_if(_drawers.begin(), _drawers.end(), [id](const Drawer& d) { return d.id == id; });
        // A drawer removed by an earlier one in this walk still has its entry but no function, and
        // is skipped.
        if (it == _drawers.end() || !it->fn) continue;
        OverlayDrawer fn = it->fn;  // a copy: the drawer may remove itself
        fn(_overlay);
    }
    // Erasing waits until no drawer is running, since it moves the entries that are being walked.
    std::erase_if(_drawers, [](const Drawer& d) { return !d.fn; });
}

bool RenderSystem::hasDevice() const {
    return GraphicsDevice::Current() != nullptr;
}

void RenderSystem::OnUpdateEnd() {
    const float dt = Time::deltaTime();
    // Copies: an animator or particle system may switch objects on or off from here on.
    const std::vector<Animator*> animators = _animators;
    for (Animator* a : animators)
        if (a->registryIndex >= 0) a->Advance(dt);
    const std::vector<ParticleSystem*> systems = _particleSystems;
    for (ParticleSystem* p : systems)
        if (p->registryIndex >= 0) p->Simulate(dt);
}

void RenderSystem::OnRender() {
    FillOverlay();
    // Reset before drawing so that the counts cover one frame and stay zero without a device.
    _stats = RenderStats{};
    if (GraphicsDevice* device = GraphicsDevice::Current()) device->Render(*this);
    ++_framesRendered;
}

FrameCapture RenderSystem::RenderToImage(const Camera& camera, int width, int height) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device || width <= 0 || height <= 0) return {};
    // The capture borrows the screen size so that code asking screenSize() during the render sees
    // the image's dimensions.
    const Vector2 size = _screenSize;
    const bool set = _screenSizeSet;
    setScreenSize(Vector2(static_cast<float>(width), static_cast<float>(height)));
    FrameCapture out = device->RenderView(*this, camera, width, height);
    // Restored field by field, because setScreenSize would mark the size as explicitly set and cut
    // the link to the real screen.
    _screenSize = size;
    _screenSizeSet = set;
    return out;
}

FrameCapture RenderSystem::CaptureFrame() const {
    GraphicsDevice* device = GraphicsDevice::Current();
    return device ? device->Capture() : FrameCapture{};
}

void RenderSystem::Remove(Light* l) {
    RemoveFrom(_lights, l);
    // The settings hold a plain pointer, so it is cleared here to keep it from outliving the
    // light. Adding the light again does not make it the chosen sun again.
    if (_settings.sun == l) _settings.sun = nullptr;
}

Light* RenderSystem::sun() const {
    // A chosen sun that is switched off is passed over in favour of the fallback below.
    if (_settings.sun && _settings.sun->isActiveAndEnabled()) return _settings.sun;
    Light* best = nullptr;
    for (Light* l : _lights)
        if (!best || l->instanceId() < best->instanceId()) best = l;
    return best;
}

std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> out = _cameras;
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        // Equal depths fall back to the id, because std::sort is not stable and the camera list is
        // reordered by removals.
        return a->instanceId() < b->instanceId();
    });
    return out;
}

}  // namespace engine
