/*
 * Creates the process's one graphics device and forwards drawing and read-back to the GlRenderer
 * it owns. Create checks in order: no other device, a loader, the GL functions, the version, then
 * the renderer's Init. Only when all succeed does g_current point at the new device, and the
 * destructor clears it, so the pointer never owns anything.
 */
#include "engine/render/GraphicsDevice.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlRenderer_impl.h"
#include "engine/render/GpuResources.h"

namespace engine {

namespace {
GraphicsDevice* g_current = nullptr;
}

GraphicsDevice* GraphicsDevice::Current() {
    return g_current;
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(ProcLoader loader) {
    if (g_current) {
        Log::Error("Renderer: a graphics device already exists; one GL context per process");
        return nullptr;
    }
    if (!loader) {
        Log::Error("Renderer: no GL function loader");
        return nullptr;
    }
    GlFunctions gl;
    std::string missing;
    if (!gl.Load(loader, missing)) {
        Log::Error("Renderer: the GL context lacks ", missing, " (need OpenGL 3.3 core or OpenGL ES 3.0)");
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    if (!version) {
        Log::Error("Renderer: no current GL context");
        return nullptr;
    }
    // ES contexts report "OpenGL ES 3.2 ...", desktop ones start with the number itself, so the
    // parser skips these 9 characters for ES only.
    const bool gles = std::strncmp(version, "OpenGL ES", 9) == 0;
    // The zeros matter: a version string that does not parse leaves them in place and is refused
    // as too old.
    int major = 0, minor = 0;
    std::sscanf(gles ? version + 9 : version, " %d.%d", &major, &minor);
    // Desktop 3.2 is refused and 3.3 passes; for ES any major version from 3 up will do.
    if (gles ? major < 3 : (major < 3 || (major == 3 && minor < 3))) {
        Log::Error("Renderer: GL version ", version, " is too old (need OpenGL 3.3 core or OpenGL ES 3.0)");
        return nullptr;
    }
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->_gles = gles;
    device->_description = std::string(version) + ", " + (renderer ? renderer : "unknown renderer");
    device->_impl = std::make_unique<GlRenderer>(gl, gles);
    std::string error;
    if (!device->_impl->Init(error)) {
        Log::Error("Renderer: ", error);
        device->_impl.reset();
        // No device comes out of this path, so queueing must not stay on with nobody to empty the
        // lists.
        GpuResources::setTracking(false);
        return nullptr;
    }
    g_current = device.get();
    Log::Info("Renderer: ", device->_description);
    return device;
}

GraphicsDevice::~GraphicsDevice() {
    // The renderer goes first; switching tracking off afterwards also drops ids queued while it
    // was being torn down.
    _impl.reset();
    GpuResources::setTracking(false);
    if (g_current == this) g_current = nullptr;
}

FrameCapture GraphicsDevice::RenderView(RenderSystem& system, const Camera& camera, int width, int height) {
    return _impl ? _impl->RenderView(system, camera, width, height) : FrameCapture{};
}

void GraphicsDevice::Render(RenderSystem& system) {
    if (_impl) _impl->Render(system);
}

void GraphicsDevice::Finish() {
    if (_impl) _impl->Finish();
}

FrameCapture GraphicsDevice::Capture() const {
    return _impl ? _impl->Capture() : FrameCapture{};
}

}  // namespace engine
