#pragma once
// The OpenGL side of the renderer (engine-internal). Owns the programs, the GPU copies of meshes
// and textures, the scene framebuffer (multisampled when allowed) and the shadow map, and draws
// what the RenderSystem's registries hold. Everything here runs on the thread that owns the context.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/GlFunctions_impl.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Texture;

class GlRenderer {
public:
    GlRenderer(const GlFunctions& gl, bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and makes the fixed buffers. False with the reason in error.
    bool Init(std::string& error);
    void Render(RenderSystem& rs);
    FrameCapture Capture() const;
    // One camera into the off-screen target at w x h and read back; the next Render resizes the
    // target for the screen again.
    FrameCapture RenderView(RenderSystem& rs, const Camera& cam, int w, int h);
    void Finish() { gl.Finish(); }

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    struct Instance {
        float rows[12];     // the affine model matrix, three rows of (x, y, z, translation)
        float variant = 0;  // 1: wears the batch's second material
        float tint[4];
    };
    struct DynVertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        bool receiveShadows;
        float extent = 0;  // largest squared bounds diagonal of its instances
        std::vector<Instance> instances;
        const Material* variant = nullptr;  // drawn with material, worn by the copies marked so
    };
    struct FrameLight {
        bool shadows = false;
        Matrix4x4 lightViewProj;
        float texel = 0;
        float strength = 0;
        bool soft = true;
        float normalBias = 0;
        Vector3 toLight{0, 1, 0};
        Vector3 color;
    };

    bool BuildProgram(Program& p, const char* vs, const char* fs, std::string& error);
    GLuint Compile(GLenum type, const char* body, std::string& error);
    GpuMesh* MeshFor(const Mesh& mesh, RenderStats& stats);
    GLuint TextureFor(const Texture* texture, RenderStats& stats);
    void FreeDestroyed();
    void EnsureTargets(int width, int height, int samples);
    void EnsureShadowMap(int size);
    void EnsureQuadIndices(std::size_t quads);
    void BindInstances(std::size_t firstInstance);
    FrameLight RenderShadowMap(RenderSystem& rs, const Light& sun, const Camera& view, RenderStats& stats);
    void RenderCamera(RenderSystem& rs, const Camera& cam, const FrameLight& light, RenderStats& stats);
    void DrawSky(RenderSystem& rs, const Camera& cam, const FrameLight& light, RenderStats& stats);
    void SetFrameUniforms(Program& p, RenderSystem& rs, const Camera& cam, const FrameLight& light);
    void SetMaterial(const Material& m, const Material* variant, RenderStats& stats);
    void DrawBatches(std::vector<Batch*>& batches, RenderStats& stats, bool transparent);
    void DrawDynamic(std::size_t firstQuad, std::size_t quads);
    void RenderOverlay(const SpriteBatch& batch, int width, int height, RenderStats& stats);

    GlFunctions gl;
    bool _gles;
    Program _lit, _depth, _sky, _sprite;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    GLuint _instanceVbo = 0;
    GLuint _dynamicVbo = 0, _dynamicVao = 0, _quadIbo = 0;
    std::size_t _quadIndexCapacity = 0;
    GLuint _emptyVao = 0;

    // Scene target: multisampled colour + depth, resolved into a plain colour buffer we read from.
    GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
    GLuint _resolveFbo = 0, _resolveColor = 0;
    int _targetW = 0, _targetH = 0, _targetSamples = 0;
    int _maxSamples = 1;

    GLuint _shadowFbo = 0, _shadowTex = 0;
    int _shadowSize = 0;

    std::shared_ptr<Texture> _particleDot;
    std::vector<Instance> _instanceScratch;
    std::vector<DynVertex> _dynScratch;
    FrameLight _frameLight;
};

}  // namespace engine
