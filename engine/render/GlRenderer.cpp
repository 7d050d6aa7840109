/*
 * Draws the engine's scene with GL. A frame goes from renderers to batches of instances, from
 * there to instanced draws in an off-screen, possibly multisampled target, then through particles,
 * text and the 2D overlay to a resolved copy that is shown and can be read back. Meshes and
 * textures are uploaded when first drawn and again when their version changes. The passes share
 * one instance buffer and one quad buffer, refilled before use, so a pass must issue its draws
 * before the next refill. Init must succeed first, and the GL context must be current throughout.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer_impl.h"
#include "engine/render/GlShaders_impl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// kAttrRows takes three locations, 4, 5 and 6, one per matrix row, which is why the next one is 7.
// BuildProgram binds no attribute names, so the shader sources must use these same numbers.
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrColor = 3, kAttrRows = 4,
                 kAttrVariant = 7, kAttrTint = 8;

// The interleaved vertex as it lies in a mesh's buffer. MeshFor describes it to GL by offsets and
// stride, so a change here needs a matching change there.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
// Eight floats take 32 bytes and the four colour bytes make 36; padding would change the stride
// and fail here.
static_assert(sizeof(MeshVertex) == 36);

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer, hence the cast from a number.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Planes of a view-projection matrix (GL clip cube), for box culling.
struct Frustum {
    // Stored as (a, b, c, d) with the inside where ax + by + cz + d >= 0. The order is left,
    // right, bottom, top, near, far.
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4x4& m) {
        // A point is inside the clip cube when -w <= x <= w, and likewise for y and z. With x =
        // r0·p and w = r3·p, the left side becomes (r3 + r0)·p >= 0 and the right side (r3 - r0)·p
        // >= 0. The planes are not normalised.
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    // Rejects a box only when it lies wholly behind one plane. A box near a corner of the frustum
    // can pass although no part of it is visible, which costs a draw but loses nothing from the
    // picture.
    bool Visible(const Bounds& b) const {
        const Vector3 c = b.center(), e = b.extents();
        for (const Vector4& p : planes) {
            const float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
            // This is the box's half-size measured along the plane's normal. For the plane (1, 0,
            // 0, 1), a centre at x = -3 gives d = -2: a half-width of 1 sums to -1 and is culled,
            // while 2.5 sums to 0.5 and is kept. d and r scale alike with the normal's length, so
            // the sign holds without normalising.
            const float r = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
            if (d + r < 0) return false;
        }
        return true;
    }
};

// Writes to whichever program is in use, so UseProgram must come first.
void FogUniforms(GlFunctions& gl, GLint colorLoc, GLint fogLoc, const RenderSettings::State& s) {
    gl.Uniform4f(colorLoc, s.fogColor.r, s.fogColor.g, s.fogColor.b, 1.0f);
    // Mode 0 means no fog, 1 linear, 2 exponential, and 3 stands for the remaining mode. It
    // travels as a float because it shares one vec4 with the density and the two distances.
    float mode = 0;
    if (s.fog) mode = s.fogMode == FogMode::Linear ? 1.0f : (s.fogMode == FogMode::Exponential ? 2.0f : 3.0f);
    gl.Uniform4f(fogLoc, mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
}

// Copies the upper three matrix rows, row by row, so the y translation m(1, 3) lands in rows[7].
// The fourth row of an affine transform is 0, 0, 0, 1 and is left out. rows needs room for 12
// floats and t for 4.
void ToInstance(const Matrix4x4& m, const Color& tint, float* rows, float* t) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m(r, c);
    t[0] = tint.r;
    t[1] = tint.g;
    t[2] = tint.b;
    t[3] = tint.a;
}

// Builds the picture for particles whose material has no texture: a white disc whose alpha fades
// smoothly to zero at the rim.
std::shared_ptr<Texture> MakeParticleDot() {
    const int n = 64;
    auto tex = std::make_shared<Texture>(n, n);
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, so the disc is symmetric: x = 0 gives -0.984 and x = 63
            // gives +0.984.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // In the corners r exceeds 1, and the clamp keeps alpha from going negative there.
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &px[(y * n + x) * 4];
            // Colour stays white even where alpha is 0, so filtering between texels brings in no
            // dark fringe.
            p[0] = p[1] = p[2] = 255;
            // The smoothstep curve a²(3 - 2a) flattens the fade at the centre and the rim. For a =
            // 0.5 it gives 0.5, so 127.5, which rounds to 128.
            p[3] = static_cast<std::uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
        }
    tex->SetPixels(0, 0, n, n, px.data());
    tex->setName("particle dot");
    return tex;
}

// One shared object for renderers without a material. Its single id lets them batch together, and
// being static it outlives the batches that point to it.
const Material& DefaultMaterial() {
    static const Material m(ShadingModel::Lit, Color::white());
    return m;
}

}  // namespace

// GL silently ignores uniform writes to location -1, so callers may set a uniform that a program
// does not have without testing for it.
GLint GlRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

// Makes no GL calls; the GL objects come from Init and, later, from the Ensure and For methods.
GlRenderer::GlRenderer(const GlFunctions& functions, bool gles) : gl(functions), _gles(gles) {}

// The context must still be current here. GL ignores the name 0 in these deletes, so objects that
// were never made need no test of their own.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : _meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) gl.DeleteTextures(1, &t.id);
    for (Program* p : {&_lit, &_depth, &_sky, &_sprite})
        if (p->id) gl.DeleteProgram(p->id);
    gl.DeleteBuffers(1, &_instanceVbo);
    gl.DeleteBuffers(1, &_dynamicVbo);
    gl.DeleteBuffers(1, &_quadIbo);
    gl.DeleteVertexArrays(1, &_dynamicVao);
    gl.DeleteVertexArrays(1, &_emptyVao);
    gl.DeleteFramebuffers(1, &_sceneFbo);
    gl.DeleteFramebuffers(1, &_resolveFbo);
    gl.DeleteFramebuffers(1, &_shadowFbo);
    gl.DeleteRenderbuffers(1, &_sceneColor);
    gl.DeleteRenderbuffers(1, &_sceneDepth);
    gl.DeleteRenderbuffers(1, &_resolveColor);
    gl.DeleteTextures(1, &_shadowTex);
}

// Puts the version header in front of body, which therefore must not have one: GLSL wants the
// version line first. GLSL ES has no default precision for floats in fragment shaders or for
// sampler2DShadow, so the GLES header sets them. Returns 0 with error filled on failure; otherwise
// the caller owns the shader.
GLuint GlRenderer::Compile(GLenum type, const char* body, std::string& error) {
    std::string src = _gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    src += body;
    const GLuint s = gl.CreateShader(type);
    const char* text = src.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The buffer starts zeroed and GL is told of one byte less, so the text stays terminated.
        // Longer logs are cut off.
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages, links them and records the uniform locations in p. After a failed link
// p.id stays set, and the destructor deletes that program.
bool GlRenderer::BuildProgram(Program& p, const char* vs, const char* fs, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl.DeleteShader(v);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, v);
    gl.AttachShader(p.id, f);
    gl.LinkProgram(p.id);
    // An attached shader is merely marked by this delete and lives on until its program goes, so
    // the link result is unaffected.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    GLint count = 0;
    gl.GetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // Uniform names straight from the sources, so a typo shows up as a missing location (-1).
    static const char* kNames[] = {
        "uViewProj",  "uLightViewProj", "uUvTransform", "uNormalBias", "uColor",   "uEmission",  "uTexture",
        "uShadowMap", "uShadow",        "uLightDir",    "uLightColor", "uAmbient", "uCameraPos", "uFogColor",
        "uFog",       "uSurface",       "uInvViewProj", "uTop",        "uHorizon", "uGround",    "uExponent",
        "uSunDir",    "uSunColor",      "uAlphaCut",    "uFill",       "uColor2",  "uEmission2", "uTexture2",
        "uSurface2",  "uFill2",         "uUvTransform2"};
    // U finds only names in this list, so a uniform added to a shader must be added here too. A
    // uniform the shader does not use is not active, gets -1 and is left out of the map.
    for (const char* n : kNames) {
        const GLint loc = gl.GetUniformLocation(p.id, n);
        if (loc >= 0) p.uniforms[n] = loc;
    }
    return true;
}

// Compiles the four programs, then makes the buffers and vertex arrays that last as long as the
// renderer. It stops at the first program that fails.
bool GlRenderer::Init(std::string& error) {
    // The comma expression first prefixes the message and then yields false, giving text such as
    // "lit vertex shader: ...".
    if (!BuildProgram(_lit, shaders::kLitVertex, shaders::kLitFragment, error))
        return error = "lit " + error, false;
    if (!BuildProgram(_depth, shaders::kDepthVertex, shaders::kDepthFragment, error))
        return error = "depth " + error, false;
    if (!BuildProgram(_sky, shaders::kSkyVertex, shaders::kSkyFragment, error))
        return error = "sky " + error, false;
    if (!BuildProgram(_sprite, shaders::kSpriteVertex, shaders::kSpriteFragment, error))
        return error = "sprite " + error, false;

    // EnsureTargets clamps to [1, _maxSamples], and std::clamp needs the upper bound to be no
    // lower than the lower one.
    gl.GetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    if (_maxSamples < 1) _maxSamples = 1;

    // Must exist before the first MeshFor call, which binds this buffer.
    gl.GenBuffers(1, &_instanceVbo);
    gl.GenBuffers(1, &_dynamicVbo);
    gl.GenBuffers(1, &_quadIbo);
    // A core profile refuses to draw without a vertex array bound, even if the draw reads no
    // attributes. The sky uses this empty one.
    gl.GenVertexArrays(1, &_emptyVao);
    gl.GenVertexArrays(1, &_dynamicVao);
    // The vertex array remembers the buffer's name along with these offsets. Refilling _dynamicVbo
    // later keeps them valid, so the layout is set just this once.
    gl.BindVertexArray(_dynamicVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl.EnableVertexAttribArray(kAttrPosition);
    gl.VertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                           Offset(offsetof(DynVertex, position)));
    gl.EnableVertexAttribArray(kAttrUv);
    gl.VertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                           Offset(offsetof(DynVertex, uv)));
    gl.EnableVertexAttribArray(kAttrColor);
    gl.VertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                           Offset(offsetof(DynVertex, color)));
    EnsureQuadIndices(1024);
    gl.BindVertexArray(0);

    // Only pixels on the CPU at this point; TextureFor uploads them when a particle run first uses
    // the dot.
    _particleDot = MakeParticleDot();
    // Comes last, so an Init that fails does not turn tracking on.
    GpuResources::setTracking(true);
    return true;
}

// Makes sure the shared index buffer covers this many quads. It at least doubles when it grows:
// from 1024, a request for 1500 gives 2048, and one for 5000 gives 5000. Growing leaves
// _dynamicVao bound; otherwise no GL state changes.
void GlRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= _quadIndexCapacity) return;
    std::size_t cap = std::max<std::size_t>(_quadIndexCapacity * 2, quads);
    std::vector<std::uint32_t> idx(cap * 6);
    for (std::size_t q = 0; q < cap; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        // Splits a quad with corners 0 to 3 into the triangles 0, 3, 2 and 0, 2, 1. Quad 1 starts
        // at vertex 4 and gets 4, 7, 6, 4, 6, 5. With corners given counter-clockwise from the
        // bottom left, both triangles wind clockwise, the same as the front faces set in Render.
        const std::uint32_t six[6] = {b, b + 3, b + 2, b, b + 2, b + 1};
        std::copy(six, six + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // The index buffer binding belongs to the bound vertex array. Without this line the bind below
    // would replace the index buffer of whichever mesh was bound last.
    gl.BindVertexArray(_dynamicVao);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                  GL_STATIC_DRAW);
    _quadIndexCapacity = cap;
}

// Deletes the GL side of meshes and textures that have gone away. It runs at the start of Render
// and RenderView, before new lookups, so the caches do not keep dead entries. Ids that were never
// drawn have no entry and are skipped.
void GlRenderer::FreeDestroyed() {
    for (std::uint64_t id : GpuResources::TakeDestroyedMeshes()) {
        auto it = _meshes.find(id);
        if (it == _meshes.end()) continue;
        gl.DeleteVertexArrays(1, &it->second.vao);
        gl.DeleteBuffers(1, &it->second.vbo);
        gl.DeleteBuffers(1, &it->second.ibo);
        _meshes.erase(it);
    }
    for (std::uint64_t id : GpuResources::TakeDestroyedTextures()) {
        auto it = _textures.find(id);
        if (it == _textures.end()) continue;
        gl.DeleteTextures(1, &it->second.id);
        _textures.erase(it);
    }
}

// Returns the GPU copy of a mesh, uploading it if it is new or its version changed. A cache hit
// touches no GL state, but an upload leaves no vertex array bound and _instanceVbo as the array
// buffer. Callers therefore bind the vertex array after this call, not before.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const Mesh& mesh, RenderStats& stats) {
    // A mesh not seen before gets an empty entry here, and its zero vao leads to the creation
    // below.
    GpuMesh& g = _meshes[mesh.id()];
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
    }
    std::vector<MeshVertex> verts(mesh.vertexCount());
    // The four arrays are read at the same index, so normals, UVs and colours must each hold an
    // entry for every vertex.
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vector3& p = mesh.vertices()[i];
        const Vector3& n = mesh.normals()[i];
        const Vector2& t = mesh.uv()[i];
        const Color32& c = mesh.colors()[i];
        verts[i] = MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    // Bound first so that the index buffer and the attribute layout below are recorded in this
    // mesh's vertex array.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Indices are 4 bytes wide, matching GL_UNSIGNED_INT in the draw calls.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4),
                  mesh.triangles().data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(kAttrPosition);
    gl.VertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           Offset(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(kAttrNormal);
    gl.VertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           Offset(offsetof(MeshVertex, normal)));
    gl.EnableVertexAttribArray(kAttrUv);
    gl.VertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           Offset(offsetof(MeshVertex, uv)));
    gl.EnableVertexAttribArray(kAttrColor);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 in the shader.
    gl.VertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                           Offset(offsetof(MeshVertex, color)));
    // Instance attributes come from the shared instance buffer; BindInstances points them.
    gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // A divisor of 1 moves these attributes on once per instance, not once per vertex.
    for (GLuint a : {kAttrRows, kAttrRows + 1, kAttrRows + 2, kAttrVariant, kAttrTint}) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.BindVertexArray(0);
    g.version = mesh.version();
    // This counts indices, not triangles, hence the division by 3 in the statistics.
    g.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    ++stats.meshUploads;
    return &g;
}

// Points the bound mesh's instance attributes at the entry numbered first in the shared buffer.
// The draw calls used here have no argument for a starting instance, so a batch selects its part
// by moving the pointers. The mesh's vertex array must be bound, as the pointers are stored in it.
void GlRenderer::BindInstances(std::size_t first) {
    gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t base = first * sizeof(Instance);
    // A row is four floats, so the three rows start 0, 16 and 32 bytes into the rows field.
    for (GLuint i = 0; i < 3; ++i)
        gl.VertexAttribPointer(kAttrRows + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               Offset(base + offsetof(Instance, rows) + i * 16));
    gl.VertexAttribPointer(kAttrVariant, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                           Offset(base + offsetof(Instance, variant)));
    gl.VertexAttribPointer(kAttrTint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                           Offset(base + offsetof(Instance, tint)));
}

// Returns the GL name for a texture, uploading when it is new or changed. It does not promise to
// bind it: a cache hit changes nothing, while an upload leaves it on unit 0 with unit 0 active.
// Callers bind the result themselves.
GLuint GlRenderer::TextureFor(const Texture* texture, RenderStats& stats) {
    // A null texture becomes plain white, so shaders have something to sample and need no separate
    // untextured path.
    if (!texture) texture = Texture::white().get();
    GpuTexture& g = _textures[texture->id()];
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) gl.GenTextures(1, &g.id);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, texture->pixels().data());
    const bool linear = texture->filter() == TextureFilter::Linear;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    // Mip levels are built from level 0, so this follows the pixel upload. Without them the minify
    // filter must not be a mipmap one, or GL treats the texture as incomplete.
    if (texture->mipmaps()) {
        gl.GenerateMipmap(GL_TEXTURE_2D);
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Recorded after the upload, so later calls with the same version return early.
    g.version = texture->version();
    g.width = texture->width();
    g.height = texture->height();
    ++stats.textureUploads;
    return g.id;
}

// Sizes the scene target and its resolve copy, doing nothing if they already fit. Leaves
// framebuffer 0 bound after a rebuild, so callers bind their target afterwards.
void GlRenderer::EnsureTargets(int w, int h, int requestedSamples) {
    // With a limit of 4, a request for 8 becomes 4 and a request for 0 becomes 1. The clamped
    // value is the one compared and stored, so asking for too many samples does not rebuild the
    // targets each frame.
    const int samples = std::clamp(requestedSamples, 1, _maxSamples);
    if (_sceneFbo && w == _targetW && h == _targetH && samples == _targetSamples) return;
    if (!_sceneFbo) {
        gl.GenFramebuffers(1, &_sceneFbo);
        gl.GenFramebuffers(1, &_resolveFbo);
        gl.GenRenderbuffers(1, &_sceneColor);
        gl.GenRenderbuffers(1, &_sceneDepth);
        gl.GenRenderbuffers(1, &_resolveColor);
    }
    // One sample means no multisampling, which GL expresses as a sample count of 0.
    const GLsizei s = samples > 1 ? samples : 0;
    gl.BindRenderbuffer(GL_RENDERBUFFER, _sceneColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the scene framebuffer (", w, " x ", h, ", ", samples,
                   " samples) is incomplete");
    gl.BindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    // Same size and colour format as the scene target but single-sampled, as needed for resolving
    // a multisampled buffer by a blit.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    _targetW = w;
    _targetH = h;
    _targetSamples = samples;
}

// Makes or resizes the depth texture for shadows. It stays on texture unit 1, away from unit 0
// where TextureFor uploads, and unit 0 is made active again at the end. A rebuild leaves
// framebuffer 0 bound.
void GlRenderer::EnsureShadowMap(int size) {
    if (_shadowTex && size == _shadowSize) return;
    if (!_shadowTex) {
        gl.GenTextures(1, &_shadowTex);
        gl.GenFramebuffers(1, &_shadowFbo);
    }
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTex);
    // Reserves storage without contents; RenderShadowMap clears it before drawing casters.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs this compare mode: a lookup then returns whether the given depth is
    // at or nearer than the stored one, not the depth itself.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are switched off for this
    // framebuffer.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the shadow framebuffer (", size, ") is incomplete");
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    _shadowSize = size;
}

// Draws a whole frame: frees dead resources, sizes the targets, draws the shadow map, then the
// cameras in order and the overlay, and finally resolves and shows the result. Shadows come before
// the cameras because these sample the finished map.
void GlRenderer::Render(RenderSystem& rs) {
    RenderStats& stats = rs._stats;
    FreeDestroyed();
    const int w = rs.screenWidth(), h = rs.screenHeight();
    EnsureTargets(w, h, rs.msaaSamples());

    // Placeholder shadow map so the sampler always has a depth texture bound.
    EnsureShadowMap(_shadowSize ? _shadowSize : 256);

    gl.BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl.Viewport(0, 0, w, h);
    // Clear obeys the scissor test and the colour and depth masks, so state left by earlier
    // drawing could spare part of the buffer.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Front faces wind clockwise on screen, the opposite of GL's default. With the default,
    // back-face culling would remove the visible sides.
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);

    const std::vector<Camera*> cameras = rs.SortedCameras();
    const Camera* view = Camera::main();
    // The shadow map is fitted to a single view: the main camera or, without one, the first in
    // order. The other cameras of the frame sample that same map.
    if (!view && !cameras.empty()) view = cameras.front();
    FrameLight light;
    const Light* sun = rs.sun();
    // Without a sun, light keeps its default values. With shadows, RenderShadowMap returns a
    // complete FrameLight that replaces these two fields as well.
    if (sun) {
        light.toLight = -sun->direction();
        light.color = Vector3(sun->color().r, sun->color().g, sun->color().b) * sun->intensity();
        if (sun->shadows() != LightShadows::None && view) light = RenderShadowMap(rs, *sun, *view, stats);
    }
    for (const Camera* cam : cameras) RenderCamera(rs, *cam, light, stats);

    // Needed even after the loop: RenderShadowMap leaves its own framebuffer bound, and with no
    // cameras, or only empty view rectangles, nothing has bound the scene since.
    gl.BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    RenderOverlay(rs.overlay(), w, h, stats);

    // Resolve into the plain buffer (read by Capture), then show it.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    // The first blit merges the samples at equal size and the second copies the result to the
    // window. Blits obey the scissor test, which RenderCamera and RenderOverlay switch off when
    // they are done with it.
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fits an orthographic light view around the part of the camera's view that gets shadows, then
// draws the casters' depth into it. The result carries the matrix and settings that the lit shader
// needs. It leaves _shadowFbo bound with the map's viewport, so callers must bind their own target
// again.
GlRenderer::FrameLight GlRenderer::RenderShadowMap(RenderSystem& rs, const Light& sun, const Camera& view,
                                                   RenderStats& stats) {
    FrameLight fl;
    fl.toLight = -sun.direction();
    fl.color = Vector3(sun.color().r, sun.color().g, sun.color().b) * sun.intensity();
    const int res = sun.shadowResolution();
    EnsureShadowMap(res);

    // A sphere around the slice of the view that gets shadows: its size does not change as the
    // camera turns, so shadow edges do not crawl.
    const float nearZ = view.nearClipPlane();
    // Shadows reach to the nearer of the far plane and the shadow distance. With near 0.3, far
    // 1000 and distance 150 this gives 150; a distance of 0 gives 0.4, so the slice keeps some
    // depth.
    const float farZ = std::max(nearZ + 0.1f, std::min(view.farClipPlane(), sun.shadowDistance()));
    Vector3 corners[8];
    int k = 0;
    // Two distances times two heights times two widths fill the eight corners exactly.
    for (float z : {nearZ, farZ})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = view.ViewportToWorldPoint(Vector3(x, y, z));
    Vector3 centre = Vector3::zero();
    for (const Vector3& c : corners) centre += c;
    centre = centre / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounds up to half a unit, 41.3 to 41.5 for instance, so tiny rounding differences between
    // frames do not change the radius and with it the texel size.
    radius = std::ceil(radius * 2.0f) * 0.5f;

    const Vector3 dir = sun.direction().normalized();
    // A light that points almost straight up or down is nearly parallel to the up vector, which
    // would leave the rotation undefined, so forward takes its place.
    const Quaternion rot =
        Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Snap the centre to whole shadow texels in light space.
    const float texel = 2 * radius / static_cast<float>(res);
    // With radius 40 and a 2048 map a texel is about 0.039 units, and x = 10.02 snaps to 10.0.
    // Camera moves smaller than a texel leave the map's grid where it is, so shadow edges do not
    // shimmer. Depth is not snapped, as it does not shift the grid.
    Vector3 ls = Quaternion::Inverse(rot) * centre;
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = rot * ls;
    const float pad = 60.0f;  // casters behind the view (hills, tall towers) still cast
    // For radius 40 the eye sits 100 units behind the centre and the far plane at 140. The sphere
    // fills the range from 60 to 140, and the first 60 units are left for casters in front of it.
    const Vector3 eye = centre - dir * (radius + pad);
    const Matrix4x4 lightView = Matrix4x4::TRS(eye, rot, Vector3::one()).inverse();
    const float depth = 2 * radius + pad;
    const Matrix4x4 lightProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depth);
    fl.lightViewProj = lightProj * lightView;
    fl.shadows = true;
    // One texel in texture coordinates, unlike the local texel, which is in world units.
    fl.texel = 1.0f / static_cast<float>(res);
    fl.strength = std::clamp(sun.shadowStrength(), 0.0f, 1.0f);
    fl.soft = sun.shadows() == LightShadows::Soft;
    // The offset grows with a texel's world size, because coarser maps misjudge a surface's depth
    // by more and would make it shadow itself.
    fl.normalBias = sun.shadowNormalBias() + texel * 0.75f;

    // Casters, batched by mesh only: depth does not care about materials.
    const Frustum frustum(fl.lightViewProj);
    // Double-sidedness is part of the key because culling has to be switched per draw. The map is
    // walked twice, for filling the buffer and for drawing, and its fixed order keeps the two in
    // step.
    std::map<std::pair<std::uint64_t, bool>, Batch> batches;
    for (MeshRenderer* r : rs.renderers()) {
        if (!r->castShadows()) continue;
        const Mesh* mesh = r->ShadowMesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        const Material* mat = r->sharedMaterial() ? r->sharedMaterial().get() : &DefaultMaterial();
        // Blended surfaces and sky domes cast no shadow.
        if (mat->blendMode() != BlendMode::Opaque || mat->shadingModel() == ShadingModel::Sky) continue;
        // Tested against the light's box, not the camera's, so an object outside the picture can
        // still throw its shadow into it.
        if (!frustum.Visible(r->bounds())) continue;
        Batch& b = batches[{mesh->id(), mat->doubleSided()}];
        b.mesh = mesh;
        b.material = mat;
        Instance inst;
        ToInstance(r->transform()->localToWorldMatrix(), Color::white(), inst.rows, inst.tint);
        b.instances.push_back(inst);
    }
    _instanceScratch.clear();
    for (auto& [key, b] : batches)
        _instanceScratch.insert(_instanceScratch.end(), b.instances.begin(), b.instances.end());
    // The batches lie end to end in one upload. BufferData replaces the storage, so draws issued
    // earlier from the same buffer keep their old data.
    gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceScratch.size() * sizeof(Instance)),
                  _instanceScratch.data(), GL_STREAM_DRAW);

    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.Viewport(0, 0, res, res);
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    // The depth mask is switched on just above because a depth clear does nothing while it is off.
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep surfaces through the first
    // factor, so that lit faces do not shadow themselves.
    gl.PolygonOffset(1.1f, sun.shadowBias() * 2.0f);
    gl.UseProgram(_depth.id);
    gl.UniformMatrix4fv(_depth.U("uViewProj"), 1, GL_FALSE, fl.lightViewProj.data());
    std::size_t first = 0;
    for (auto& [key, b] : batches) {
        // May upload, which changes the bound vertex array and buffer, so it runs before both are
        // set for this draw.
        GpuMesh* g = MeshFor(*b.mesh, stats);
        if (key.second)
            gl.Disable(GL_CULL_FACE);
        else
            gl.Enable(GL_CULL_FACE);
        gl.BindVertexArray(g->vao);
        BindInstances(first);
        gl.DrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles +=
            static_cast<std::int64_t>(g->indexCount / 3) * static_cast<std::int64_t>(b.instances.size());
        // Moves on to where the next batch's instances begin in the shared buffer.
        first += b.instances.size();
    }
    // Left on, the offset would also shift the depth of the scene drawn next.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindVertexArray(0);
    return fl;
}

// Puts p in use and sets what stays constant for one camera. Material values follow in
// SetMaterial, and DrawBatches rewrites uShadow whenever batches differ in receiving shadows.
void GlRenderer::SetFrameUniforms(Program& p, RenderSystem& rs, const Camera& cam, const FrameLight& light) {
    const RenderSettings::State& s = rs.settings();
    const Vector3 cp = cam.transform()->position();
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, cam.viewProjectionMatrix().data());
    gl.UniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, light.lightViewProj.data());
    gl.Uniform1f(p.U("uNormalBias"), light.normalBias);
    // Texture units are fixed: 0 for the main surface, 1 for the shadow map, 2 for the second
    // surface. SetMaterial and RenderCamera bind to the same numbers.
    gl.Uniform1i(p.U("uTexture"), 0);
    gl.Uniform1i(p.U("uShadowMap"), 1);
    gl.Uniform1i(p.U("uTexture2"), 2);
    // Packs four values: shadows on or off, strength, soft or hard, and the texel size in texture
    // coordinates.
    gl.Uniform4f(p.U("uShadow"), light.shadows ? 1.0f : 0.0f, light.strength, light.soft ? 1.0f : 0.0f,
                 light.texel);
    const Vector3 l = light.toLight.normalized();
    gl.Uniform3f(p.U("uLightDir"), l.x, l.y, l.z);
    gl.Uniform3f(p.U("uLightColor"), light.color.x, light.color.y, light.color.z);
    gl.Uniform3f(p.U("uAmbient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    gl.Uniform3f(p.U("uCameraPos"), cp.x, cp.y, cp.z);
    FogUniforms(gl, p.U("uFogColor"), p.U("uFog"), s);
}

// Sends a material, and the variant that shares its batch, to the lit program, which must be in
// use. Without a variant the second surface repeats the first, so its uniforms hold no leftovers
// from an earlier batch. Culling, blending and depth writes follow m alone, so a variant has to
// agree with it on those.
void GlRenderer::SetMaterial(const Material& m, const Material* variant, RenderStats& stats) {
    auto surface = [&](const Material& s, const char* color, const char* emission, const char* fill,
                       const char* uv, const char* surf, GLenum unit) {
        const Color& c = s.color();
        gl.Uniform4f(_lit.U(color), c.r, c.g, c.b, c.a);
        gl.Uniform3f(_lit.U(emission), s.emission().r, s.emission().g, s.emission().b);
        gl.Uniform3f(_lit.U(fill), s.fill().r, s.fill().g, s.fill().b);
        gl.Uniform4f(_lit.U(uv), s.textureScale().x, s.textureScale().y, s.textureOffset().x,
                     s.textureOffset().y);
        // The third value is 1 for unlit materials and 0 otherwise.
        gl.Uniform3f(_lit.U(surf), s.specular(), s.glossiness(),
                     s.shadingModel() == ShadingModel::Unlit ? 1.0f : 0.0f);
        const GLuint tex = TextureFor(s.mainTexture().get(), stats);  // may bind unit 0 to upload
        // Chosen after TextureFor, since an upload there makes unit 0 active.
        gl.ActiveTexture(unit);
        gl.BindTexture(GL_TEXTURE_2D, tex);
    };
    // Second surface first: its texture upload must not disturb unit 0 after it is bound.
    surface(variant ? *variant : m, "uColor2", "uEmission2", "uFill2", "uUvTransform2", "uSurface2",
            GL_TEXTURE2);
    // Running last, this also leaves unit 0 active for the code that follows.
    surface(m, "uColor", "uEmission", "uFill", "uUvTransform", "uSurface", GL_TEXTURE0);
    if (m.doubleSided())
        gl.Disable(GL_CULL_FACE);
    else
        gl.Enable(GL_CULL_FACE);
    switch (m.blendMode()) {
        case BlendMode::Opaque:
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            gl.Enable(GL_BLEND);
            // Alpha gets its own factors so that coverage adds up. Drawing alpha 0.5 over 1 gives
            // 0.5 + 0.5 = 1; with the colour factors it would drop to 0.75.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still tested against depth but do not write it, so they do not
            // hide what is drawn after them.
            gl.DepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            gl.Enable(GL_BLEND);
            // Adds to what is there without dimming it, so the order of additive draws does not
            // matter.
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            gl.DepthMask(GL_FALSE);
            break;
    }
}

// Draws the batches in the given order with one instanced draw each. Expects the lit program in
// use with its frame uniforms set and _frameLight filled. The instances of the whole list are
// uploaded together, and first follows each batch's place in that upload.
void GlRenderer::DrawBatches(std::vector<Batch*>& batches, RenderStats& stats, bool transparent) {
    if (batches.empty()) return;
    _instanceScratch.clear();
    for (Batch* b : batches)
        _instanceScratch.insert(_instanceScratch.end(), b->instances.begin(), b->instances.end());
    gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceScratch.size() * sizeof(Instance)),
                  _instanceScratch.data(), GL_STREAM_DRAW);
    std::size_t first = 0;
    // Null matches no batch, since material is set for each of them, so the first one sets its
    // state; later ones do so on a change.
    const Material* bound = nullptr;
    const Material* boundVariant = nullptr;
    // Neither 0 nor 1, so the first batch sends uShadow whichever way it goes.
    int receiving = -1;
    for (Batch* b : batches) {
        // Fetched before the vertex array is bound, because an upload unbinds it.
        GpuMesh* g = MeshFor(*b->mesh, stats);
        if (b->material != bound || b->variant != boundVariant) {
            SetMaterial(*b->material, b->variant, stats);
            bound = b->material;
            boundVariant = b->variant;
        }
        const bool receive = _frameLight.shadows && b->receiveShadows;
        if (static_cast<int>(receive) != receiving) {
            // Only the first component varies between batches; the rest are resent because they
            // share the vec4.
            gl.Uniform4f(_lit.U("uShadow"), receive ? 1.0f : 0.0f, _frameLight.strength,
                         _frameLight.soft ? 1.0f : 0.0f, _frameLight.texel);
            receiving = receive;
        }
        gl.BindVertexArray(g->vao);
        BindInstances(first);
        gl.DrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(b->instances.size()));
        ++stats.drawCalls;
        if (!transparent) ++stats.instancedBatches;
        stats.triangles +=
            static_cast<std::int64_t>(g->indexCount / 3) * static_cast<std::int64_t>(b->instances.size());
        first += b->instances.size();
    }
    gl.BindVertexArray(0);
}

// Fills the camera's view with the sky gradient. It ignores depth and writes none, so what is
// drawn later covers it at whatever distance.
void GlRenderer::DrawSky(RenderSystem& rs, const Camera& cam, const FrameLight& light, RenderStats& stats) {
    const RenderSettings::State& s = rs.settings();
    // These colours and the exponent serve when there is no skybox or its material is not a sky
    // one, and as defaults for properties it lacks.
    Color top(0.32f, 0.56f, 0.88f), horizon(0.8f, 0.88f, 0.96f), ground(0.42f, 0.44f, 0.42f);
    float exponent = 0.7f;
    if (s.skybox && s.skybox->shadingModel() == ShadingModel::Sky) {
        top = s.skybox->color();
        horizon = s.skybox->GetColor("_HorizonColor", horizon);
        ground = s.skybox->GetColor("_GroundColor", ground);
        exponent = s.skybox->GetFloat("_Exponent", exponent);
    }
    // The sky sits at infinity: only the camera's rotation matters.
    const Matrix4x4 viewRot =
        Matrix4x4::TRS(Vector3::zero(), cam.transform()->rotation(), Vector3::one()).inverse();
    // Turns a position on the screen back into a direction in the world. The camera's position was
    // left out, so moving does not shift the sky.
    const Matrix4x4 inv = (cam.projectionMatrix() * viewRot).inverse();
    gl.UseProgram(_sky.id);
    gl.UniformMatrix4fv(_sky.U("uInvViewProj"), 1, GL_FALSE, inv.data());
    gl.Uniform3f(_sky.U("uTop"), top.r, top.g, top.b);
    gl.Uniform3f(_sky.U("uHorizon"), horizon.r, horizon.g, horizon.b);
    gl.Uniform3f(_sky.U("uGround"), ground.r, ground.g, ground.b);
    gl.Uniform1f(_sky.U("uExponent"), std::max(exponent, 0.01f));
    const Vector3 sd = light.toLight.normalized();
    gl.Uniform3f(_sky.U("uSunDir"), sd.x, sd.y, sd.z);
    gl.Uniform3f(_sky.U("uSunColor"), light.color.x, light.color.y, light.color.z);
    // The fourth value differs from the one in FogUniforms: here it tells the sky how far to go
    // towards the fog colour, 0.85 with fog and 0 without.
    gl.Uniform4f(_sky.U("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fog ? 0.85f : 0.0f);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(_emptyVao);
    // Three vertices without attributes or buffers; the vertex shader has to make their positions
    // itself.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    ++stats.drawCalls;
}

// Draws a range of quads from the shared buffers; _dynamicVao must be bound. A quad has 6 indices
// of 4 bytes, so firstQuad = 10 starts at byte 240.
void GlRenderer::DrawDynamic(std::size_t firstQuad, std::size_t quads) {
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                    Offset(firstQuad * 6 * 4));
}

// Draws one camera into its rectangle of the scene target: background, opaque batches, blended
// meshes from back to front, then particles and text. Opaque geometry goes first so that its depth
// hides the blended things behind it. At the end depth writes are on and blending is off again for
// the next pass.
void GlRenderer::RenderCamera(RenderSystem& rs, const Camera& cam, const FrameLight& light,
                              RenderStats& stats) {
    const Rect pr = cam.pixelRect();
    const int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
    const int w = static_cast<int>(std::lround(pr.width)), h = static_cast<int>(std::lround(pr.height));
    // Nothing to draw, and a negative size would be a GL error.
    if (w <= 0 || h <= 0) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl.Viewport(x, y, w, h);
    // Clear ignores the viewport, so the scissor is what keeps it from wiping other cameras' parts
    // of the target. Ordinary drawing is clipped to the viewport, and the test goes off again
    // afterwards.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, w, h);
    gl.DepthMask(GL_TRUE);
    switch (cam.clearFlags()) {
        case CameraClearFlags::Skybox:
            // Colour needs no clear, as the sky covers the whole rectangle.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            DrawSky(rs, cam, light, stats);
            break;
        case CameraClearFlags::SolidColor: {
            const Color& c = cam.backgroundColor();
            gl.ClearColor(c.r, c.g, c.b, 1.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours of cameras drawn earlier and drops their depth, so this camera's
        // objects appear on top of them.
        case CameraClearFlags::Depth:
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    gl.Disable(GL_SCISSOR_TEST);

    const Frustum frustum(cam.viewProjectionMatrix());
    const Vector3 camPos = cam.transform()->position();
    const Vector3 camFwd = cam.transform()->forward();
    const int mask = cam.cullingMask();

    // Opaque renderers, grouped by material and mesh: one instanced draw per group.
    std::map<std::pair<std::pair<std::uint64_t, std::uint64_t>, bool>, Batch> opaque;
    struct Sorted {
        float depth;
        Batch batch;
    };
    std::vector<Sorted> transparent;
    for (MeshRenderer* r : rs.renderers()) {
        // Layer 5 tests bit 32 of the mask. The & 31 keeps the shift within the width of an int.
        if (!(mask & (1 << (r->gameObject()->layer() & 31)))) continue;
        // The mesh is asked for by camera position, so the same renderer may join a different
        // batch for another camera.
        const Mesh* mesh = r->MeshSeenFrom(camPos);
        if (!mesh || mesh->triangleCount() == 0) continue;
        const Material* mat = r->sharedMaterial() ? r->sharedMaterial().get() : &DefaultMaterial();
        if (mat->shadingModel() == ShadingModel::Sky) continue;
        const Bounds b = r->bounds();
        if (!frustum.Visible(b)) continue;
        ++stats.visibleRenderers;
        Instance inst;
        ToInstance(r->transform()->localToWorldMatrix(), r->tint(), inst.rows, inst.tint);
        if (mat->blendMode() == BlendMode::Opaque) {
            // A material drawn with another joins that one's batch as its second surface, unless
            // a different one already holds that place.
            const Material* base = mat->drawnWith().get();
            Batch* batch = nullptr;
            if (base && mat->SharesBatchWith(*base)) {
                // The key holds the base's id, so the base's own instances and the variant's meet
                // in one batch. If B and C are both drawn with A, whichever comes first takes the
                // variant place, and the other gets a batch under its own id.
                Batch& shared = opaque[{{base->id(), mesh->id()}, r->receiveShadows()}];
                if (!shared.variant) shared.variant = mat;
                if (shared.variant == mat) {
                    // Set here too because the batch may have been created by the variant, before
                    // or without an instance of the base.
                    shared.material = base;
                    inst.variant = 1;
                    batch = &shared;
                }
            }
            if (!batch) {
                batch = &opaque[{{mat->id(), mesh->id()}, r->receiveShadows()}];
                batch->material = mat;
            }
            // The squared diagonal of the largest member; it serves only for ordering, so no
            // square root is needed.
            batch->extent = std::max(batch->extent, b.size().sqrMagnitude());
            batch->mesh = mesh;
            batch->receiveShadows = r->receiveShadows();
            batch->instances.push_back(inst);
        } else {
            // Depth is the distance along the view direction to the centre of the bounds, not the
            // straight distance to the camera.
            transparent.push_back({Vector3::Dot(b.center() - camPos, camFwd),
                                   Batch{mesh, mat, r->receiveShadows(), 0.0f, {inst}}});
        }
    }

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTex);
    gl.ActiveTexture(GL_TEXTURE0);
    SetFrameUniforms(_lit, rs, cam, light);
    // Kept for DrawBatches, which reads the shadow settings from here when it switches uShadow.
    _frameLight = light;
    std::vector<Batch*> list;
    // Pointers into a std::map stay valid, and the batches are not copied.
    for (auto& [key, b] : opaque) list.push_back(&b);
    // Large surfaces (the ground) last: the units in front of them are then already in the depth
    // buffer and the ground's hidden pixels are never shaded.
    std::stable_sort(list.begin(), list.end(),
                     [](const Batch* a, const Batch* b) { return a->extent < b->extent; });
    DrawBatches(list, stats, false);

    // Farthest first, as blending needs; the stable sort keeps equal depths in scene order, so
    // they do not flicker. Pointers are taken only after sorting, since sorting moves the
    // elements.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    list.clear();
    for (auto& t : transparent) list.push_back(&t.batch);
    // One draw each: back-to-front order matters more than batching here.
    for (Batch* b : list) {
        std::vector<Batch*> one{b};
        DrawBatches(one, stats, true);
    }

    // Particles and 3D text: camera-facing or placed quads built here, drawn back to front.
    struct Quads {
        // This struct describes one draw; first and count are in quads, not vertices.
        float depth;
        const Texture* texture;
        BlendMode blend;
        std::size_t first, count;
        bool solid = false;  // cut out at half alpha, writes depth
    };
    std::vector<Quads> runs;
    _dynScratch.clear();
    const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    // Four pushes in a row make one quad. The divisions by 4 below and the shared index buffer
    // rely on this grouping.
    auto push = [&](const Vector3& p, float u, float v, const Color& c) {
        _dynScratch.push_back(DynVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
    };
    // Back to front first, then one vertex run per system or text; neighbours that share a
    // texture and a blend mode merge into one draw (a battle's many small effects are a few
    // draws, not one each).
    struct Item {
        float depth;
        const ParticleSystem* ps;
        TextMesh* text;
    };
    std::vector<Item> items;
    for (ParticleSystem* ps : rs.particleSystems()) {
        if (ps->particles().empty() || !(mask & (1 << (ps->gameObject()->layer() & 31)))) continue;
        items.push_back({Vector3::Dot(ps->transform()->position() - camPos, camFwd), ps, nullptr});
    }
    for (TextMesh* tm : rs.textMeshes()) {
        if (!(mask & (1 << (tm->gameObject()->layer() & 31)))) continue;
        items.push_back({Vector3::Dot(tm->transform()->position() - camPos, camFwd), nullptr, tm});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Turns the quads pushed since first into a run, or lengthens the previous run if texture,
    // blending and cut-out agree and the two touch. A run with first 0 and count 10 followed by 4
    // quads from 10 becomes one run of 14.
    auto addRun = [&](float depth, const Texture* tex, BlendMode blend, std::size_t first, bool solid) {
        const std::size_t count = _dynScratch.size() / 4 - first;
        // Avoids an empty run and an empty draw.
        if (count == 0) return;
        if (!runs.empty() && runs.back().texture == tex && runs.back().blend == blend &&
            runs.back().solid == solid && runs.back().first + runs.back().count == first) {
            runs.back().count += count;
            return;
        }
        runs.push_back({depth, tex, blend, first, count, solid});
    };
    // Text items carry a null system and count as not additive.
    auto additive = [](const ParticleSystem* ps) {
        return ps && ps->material() && ps->material()->blendMode() == BlendMode::Additive;
    };
    // Solid particles (an opaque material that never fades: chips, debris) need no order: they
    // are cut out of their picture and write depth like any solid thing, so they go first, one
    // run per picture, and the smoke drawn after them blends in front or is hidden behind.
    auto solid = [](const ParticleSystem* ps) {
        return ps && ps->material() && ps->material()->blendMode() == BlendMode::Opaque &&
               ps->endAlpha() >= 1.0f;
    };
    // Needs a system that is not null. A system without a material or picture uses the soft dot.
    auto textureOf = [&](const ParticleSystem* ps) -> const Texture* {
        const Material* m = ps->material().get();
        return m && m->mainTexture() ? m->mainTexture().get() : _particleDot.get();
    };
    // Additive glow does not care about order either: it goes after the blended smoke and text,
    // all in one run.
    auto stage = [&](const Item& i) { return solid(i.ps) ? 0 : (additive(i.ps) ? 2 : 1); };
    // Order is solid, blended, additive. Returning false within the last two stages leaves the
    // back-to-front order of the sort above intact, thanks to the stable sort. Comparing texture
    // pointers has no meaning beyond bringing equal ones together.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        const int sa = stage(a), sb = stage(b);
        if (sa != sb) return sa < sb;
        if (sa == 0) return textureOf(a.ps) < textureOf(b.ps);
        return false;
    });
    for (const Item& item : items) {
        if (const ParticleSystem* ps = item.ps) {
            const std::size_t first = _dynScratch.size() / 4;
            for (const Particle& p : ps->particles()) {
                const float s = ps->SizeOf(p) * 0.5f;
                const Color c = ps->ColorOf(p);
                const float a = p.rotation * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
                // Turns the camera's axes by the particle's angle and scales them to half its
                // size. At 90 degrees rx points up and ry points left, a counter-clockwise turn on
                // screen.
                const Vector3 rx = (right * ca + up * sa) * s, ry = (up * ca - right * sa) * s;
                // Corners run bottom left, bottom right, top right, top left, the order
                // EnsureQuadIndices expects.
                push(p.position - rx - ry, 0, 0, c);
                push(p.position + rx - ry, 1, 0, c);
                push(p.position + rx + ry, 1, 1, c);
                push(p.position - rx + ry, 0, 1, c);
            }
            stats.particles += ps->particleCount();
            const Material* m = ps->material().get();
            const BlendMode blend = m ? m->blendMode() : BlendMode::Transparent;
            // An opaque material that fades is not solid, so it blends like a transparent one.
            addRun(item.depth, textureOf(ps), blend == BlendMode::Opaque ? BlendMode::Transparent : blend,
                   first, solid(ps));
            continue;
        }
        TextMesh* tm = item.text;
        const auto& verts = tm->Build();
        Font* font = tm->font();
        if (verts.empty() || !font) continue;
        const Transform* t = tm->transform();
        Matrix4x4 M = t->localToWorldMatrix();
        // A billboard takes the camera's rotation in place of its own but keeps its position and
        // scale.
        if (tm->billboard()) M = Matrix4x4::TRS(t->position(), cam.transform()->rotation(), t->lossyScale());
        const std::size_t first = _dynScratch.size() / 4;
        for (const auto& v : verts) push(M.MultiplyPoint3x4(v.position), v.uv.x, v.uv.y, tm->color());
        addRun(item.depth, font->texture().get(), BlendMode::Transparent, first, false);
    }
    if (!runs.empty()) {
        // Done before the binds below, since growing the index buffer changes bindings.
        EnsureQuadIndices(_dynScratch.size() / 4);
        gl.BindVertexArray(_dynamicVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_dynScratch.size() * sizeof(DynVertex)),
                      _dynScratch.data(), GL_STREAM_DRAW);
        gl.UseProgram(_sprite.id);
        gl.UniformMatrix4fv(_sprite.U("uViewProj"), 1, GL_FALSE, cam.viewProjectionMatrix().data());
        gl.Uniform1i(_sprite.U("uTexture"), 0);
        gl.Uniform3f(_sprite.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
        FogUniforms(gl, _sprite.U("uFogColor"), _sprite.U("uFog"), rs.settings());
        // Quads of placed text may be seen from behind, so neither side is culled.
        gl.Disable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        gl.DepthMask(GL_FALSE);
        bool cutting = false;
        for (const Quads& r : runs) {
            // Solid runs come first, so this switches on at most once and off at most once.
            if (r.solid != cutting) {
                cutting = r.solid;
                gl.Uniform1f(_sprite.U("uAlphaCut"), cutting ? 0.5f : 0.0f);
                gl.DepthMask(cutting ? GL_TRUE : GL_FALSE);
            }
            if (r.blend == BlendMode::Additive)
                gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, TextureFor(r.texture, stats));
            gl.BindVertexArray(_dynamicVao);
            DrawDynamic(r.first, r.count);
            ++stats.drawCalls;
            stats.triangles += static_cast<std::int64_t>(r.count * 2);
        }
        // The cutoff stays in the program after this pass. Without the reset, the overlay, which
        // uses the same program, would lose its faint pixels.
        if (cutting) gl.Uniform1f(_sprite.U("uAlphaCut"), 0.0f);
        gl.BindVertexArray(0);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Draws the 2D quads in the order they were added, over what the bound framebuffer holds. It uses
// the same buffers and program as particles, so it refills and resets what they left behind. The
// caller binds the target.
void GlRenderer::RenderOverlay(const SpriteBatch& batch, int width, int height, RenderStats& stats) {
    if (batch.empty()) return;
    const auto& quads = batch.quads();
    _dynScratch.clear();
    _dynScratch.reserve(quads.size() * 4);
    for (const auto& q : quads)
        for (int i = 0; i < 4; ++i)
            _dynScratch.push_back(DynVertex{{q.corners[i].x, q.corners[i].y, 0},
                                            {q.uvs[i].x, q.uvs[i].y},
                                            {q.color.r, q.color.g, q.color.b, q.color.a}});
    EnsureQuadIndices(quads.size());
    gl.BindVertexArray(_dynamicVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_dynScratch.size() * sizeof(DynVertex)),
                  _dynScratch.data(), GL_STREAM_DRAW);
    gl.Viewport(0, 0, width, height);
    gl.UseProgram(_sprite.id);
    // One unit is one pixel with the origin at the bottom left: (0, 0) goes to clip (-1, -1) and
    // (width, height) to (1, 1).
    const Matrix4x4 proj =
        Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    gl.UniformMatrix4fv(_sprite.U("uViewProj"), 1, GL_FALSE, proj.data());
    gl.Uniform1i(_sprite.U("uTexture"), 0);
    // Fog mode 0, in place of the mode that a camera's particles may have left in this program.
    gl.Uniform4f(_sprite.U("uFog"), 0, 0, 0, 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto& clips = batch.clipRects();
    std::size_t start = 0;
    while (start < quads.size()) {
        // Extends the run over neighbours with the same texture and clip. Quads are not reordered,
        // since later ones must cover earlier ones: textures A, A, B, A make three draws.
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == quads[start].texture &&
               quads[end].clip == quads[start].clip)
            ++end;
        const int clip = quads[start].clip;
        // An index outside the list, such as a negative one, means no clipping.
        if (clip >= 0 && clip < static_cast<int>(clips.size())) {
            const Rect& c = clips[clip];
            gl.Enable(GL_SCISSOR_TEST);
            // The origin rounds down and the size up: x = 10.4 with width 20.2 gives 10 and 21. GL
            // rejects negative sizes, hence the max with 0.
            gl.Scissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                       static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))),
                       static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, TextureFor(quads[start].texture, stats));
        gl.BindVertexArray(_dynamicVao);
        DrawDynamic(start, end - start);
        ++stats.drawCalls;
        ++stats.spriteDrawCalls;
        stats.triangles += static_cast<std::int64_t>((end - start) * 2);
        start = end;
    }
    // The blits in Render obey the scissor test and would otherwise copy just the last clip
    // rectangle.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

// Draws one camera into the off-screen targets and returns the pixels, without the overlay and
// without touching the window. The targets keep the size w by h, and the next Render resizes them
// if the screen differs. The camera's own pixelRect still decides which part gets drawn.
FrameCapture GlRenderer::RenderView(RenderSystem& rs, const Camera& cam, int w, int h) {
    // A local count, so this extra view does not add to the frame's statistics.
    RenderStats stats;
    FreeDestroyed();
    EnsureTargets(w, h, rs.msaaSamples());
    EnsureShadowMap(_shadowSize ? _shadowSize : 256);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);
    FrameLight light;
    if (const Light* sun = rs.sun()) {
        light.toLight = -sun->direction();
        light.color = Vector3(sun->color().r, sun->color().g, sun->color().b) * sun->intensity();
        // Fitted to this camera, replacing the map's contents from the last frame; Render draws
        // its own again.
        if (sun->shadows() != LightShadows::None) light = RenderShadowMap(rs, *sun, cam, stats);
    }
    RenderCamera(rs, cam, light, stats);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Capture();
}

// Reads back the last resolved picture as RGBA with the top row first. Before the targets exist it
// returns an empty capture. It reads the resolve buffer because multisampled buffers cannot be
// read directly.
FrameCapture GlRenderer::Capture() const {
    FrameCapture out;
    if (!_resolveFbo || _targetW <= 0 || _targetH <= 0) return out;
    out.width = _targetW;
    out.height = _targetH;
    // The cast makes the product a size_t before it can overflow an int.
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(_targetW) * _targetH * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, _targetW, _targetH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(_targetW) * 4;
    // GL delivers the bottom row first, so the rows are swapped: with height 3, output rows 0, 1,
    // 2 come from 2, 1, 0.
    for (int y = 0; y < _targetH; ++y)
        std::memcpy(&out.rgba[row * y], &bottomUp[row * (_targetH - 1 - y)], row);
    // The frame is opaque on screen; blending leaves partial alpha in the buffer.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

}  // namespace engine
