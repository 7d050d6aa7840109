#pragma once
// What the last rendered frame cost: counted by the renderer as it issues GL calls, so benchmarks
// and tests can check batching without a GPU profiler. All zero when there is no GL context.
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;         // every glDraw* of the frame, all passes
    int shadowDrawCalls = 0;   // of which in the shadow-map pass
    int spriteDrawCalls = 0;   // of which for the 2D overlay
    int instancedBatches = 0;  // mesh + material groups drawn with one instanced call
    int visibleRenderers = 0;  // mesh renderers that passed culling for the main view
    std::int64_t triangles = 0;
    int particles = 0;
    int textureUploads = 0;  // textures (re)uploaded this frame
    int meshUploads = 0;
};

}  // namespace engine
