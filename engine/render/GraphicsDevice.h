#pragma once
// The GPU side of the renderer for one GL context: function table, shaders and the GPU copies of
// meshes and textures. The window creates it once its context is current and destroys it before
// the context goes; while it exists, RenderSystem frames really draw. One device per process.
#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"

namespace engine {

class GlRenderer;

class GraphicsDevice {
public:
    // Looks up a GL entry point by name in the current context (SDL_GL_GetProcAddress).
    using ProcLoader = void* (*)(const char* name);

    // Loads the GL functions of the current context and builds the shaders. Null, with the reason
    // in the log, when an entry point is missing, the context is older than GL 3.3 / GLES 3.0, or a
    // shader fails. While it lives it is GraphicsDevice::Current().
    static std::unique_ptr<GraphicsDevice> Create(ProcLoader loader);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    static GraphicsDevice* Current();

    // "OpenGL ES 3.2 Mesa ..., llvmpipe" etc.
    const std::string& description() const { return _description; }
    bool gles() const { return _gles; }

    // Draws one frame of the runtime's scene into the default framebuffer (the render system calls this).
    void Render(RenderSystem& system);
    // Reads back the last frame (before the swap).
    FrameCapture Capture() const;
    // Draws one camera of the runtime's scene off-screen at width x height pixels and reads it
    // back, leaving the screen alone (pictures made from the scene, such as unit portraits).
    FrameCapture RenderView(RenderSystem& system, const Camera& camera, int width, int height);
    // Waits until the GPU has finished every command so far (benchmarks time whole frames).
    void Finish();

private:
    GraphicsDevice() = default;
    std::unique_ptr<GlRenderer> _impl;
    std::string _description;
    bool _gles = false;
};

}  // namespace engine
