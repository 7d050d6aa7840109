/*
 * Supplies the GLSL text for four vertex and fragment pairs: lit instanced meshes, depth-only
 * meshes, the sky, and sprites. Within a pair the fragment inputs match the vertex outputs by name
 * and type, so a varying must change on both sides or the program will not link. Attribute
 * locations are fixed in the text and mean the same wherever they recur (0 the position, 4 to 6
 * the instance rows), so vertex buffer layouts depend on them. The lit and sprite fragment shaders
 * each carry their own copy of FogAmount; edit both together, or meshes and particles fade
 * differently at the same distance.
 */
#pragma once
// Shader sources, written in the subset shared by GLSL 3.30 core and GLSL ES 3.00 so the same text
// runs on desktop GL and on GLES 3.0 (Android). The renderer prepends the #version line and, for
// ES, the precision statements.
namespace engine::shaders {

// Per-vertex mesh attributes 0..3; per instance the model matrix as three rows of an affine
// 3 x 4 matrix (4..6: rotation-scale in xyz, translation in w), which of the batch's two
// surfaces it wears (7: 0 the batch's material, 1 the one drawn with it) and the tint (8). Three
// rows rather than four columns: one attribute fewer to fetch for every vertex of every copy.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in float iVariant;
layout(location = 8) in vec4 iTint;

uniform mat4 uViewProj;
uniform vec4 uUvTransform;   // scale xy, offset zw
uniform vec4 uUvTransform2;  // the same for the second surface

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vVariant;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Inverse-transpose of a rotation-and-scale matrix without the inverse: divide by the squared
    // column lengths (exact for non-uniform scale without shear).
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x), c1 = vec3(iRow0.y, iRow1.y, iRow2.y), c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = aNormal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-8));
    vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
    vWorldPos = world;
    vVariant = iVariant;
    vec4 uvt = iVariant > 0.5 ? uUvTransform2 : uUvTransform;
    vUv = aUv * uvt.xy + uvt.zw;
    vColor = aColor * iTint;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Points outside the shadow map, or past its far end, count as lit, so light does not stop at the
// map's border. The strength in uShadow.y scales how much direct light a shadow removes: fully
// shadowed at 0.8 keeps 20 percent. The highlight is multiplied by the same direct term, so it
// vanishes in full shadow and on sides turned away. Back faces flip the normal to be lit from the
// side that is seen. Unlit surfaces skip all this but still get emission and fog. Linear fog from
// 10 to 30 at distance 15 leaves (30 - 15) / 20 = 0.75 visible, so 0.25 fog.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vVariant;

uniform mat4 uLightViewProj;
uniform float uNormalBias;   // world units along the normal for the shadow look-up
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;        // on, strength, soft, texel size
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec4 uFog;           // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 uSurface;       // specular, glossiness, unlit
uniform vec3 uFill;          // the material's own fill light
// The second surface of the batch (the material drawn with it), worn where vVariant is 1.
uniform vec4 uColor2;
uniform vec3 uEmission2;
uniform sampler2D uTexture2;
uniform vec3 uSurface2;
uniform vec3 uFill2;

out vec4 fragColor;

// The shadow-map look-up is done per pixel rather than passed from the vertex shader: one
// interpolated value fewer, and software renderers shade vertices on one thread but pixels on all.
float ShadowVisibility(vec3 n) {
    vec4 s = uLightViewProj * vec4(vWorldPos + n * uNormalBias, 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadow.z < 0.5) return texture(uShadowMap, p);
    // 3 x 3 taps of hardware 2 x 2 comparisons: soft edges for toy shadows.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadow.w * 1.5, p.z));
    return sum / 9.0;
}

float FogAmount(float d) {
    if (uFog.x < 0.5) return 0.0;
    float visible;
    if (uFog.x < 1.5) visible = (uFog.w - d) / max(uFog.w - uFog.z, 1e-4);
    else if (uFog.x < 2.5) visible = exp(-uFog.y * d);
    else { float k = uFog.y * d; visible = exp(-k * k); }
    return 1.0 - clamp(visible, 0.0, 1.0);
}

void main() {
    // Per copy, not per pixel: every pixel of one copy takes the same branch.
    bool second = vVariant > 0.5;
    vec4 base = (second ? uColor2 * texture(uTexture2, vUv) : uColor * texture(uTexture, vUv)) * vColor;
    vec3 surface = second ? uSurface2 : uSurface;
    vec3 fill = second ? uFill2 : uFill;
    vec3 color;
    if (surface.z > 0.5) {
        color = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = max(dot(n, uLightDir), 0.0);
        float shadow = uShadow.x > 0.5 ? ShadowVisibility(n) : 1.0;
        float direct = ndl * mix(1.0, shadow, uShadow.y);
        // Brighter from the sky than from the ground: shapes stay readable in the shade.
        vec3 ambient = uAmbient * mix(0.72, 1.12, n.y * 0.5 + 0.5);
        vec3 h = normalize(uLightDir + v);
        float highlight = pow(max(dot(n, h), 0.0), mix(6.0, 90.0, surface.y)) * surface.x * direct;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
        color = base.rgb * (ambient + uLightColor * direct + fill) + uLightColor * highlight + ambient * rim;
    }
    color += second ? uEmission2 : uEmission;
    color = mix(color, uFogColor.rgb, FogAmount(length(uCameraPos - vWorldPos)));
    fragColor = vec4(color, base.a);
}
)";

// Places vertices with the same three row products as kLitVertex and reads them from the same
// locations, so one instance layout can feed both. Keep the two transforms in step: if they
// differed, the depth would belong to a shape standing somewhere other than the lit one. Normals,
// UVs and tint are not read, as depth needs none of them.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// The colour is a constant because the useful result is the depth the rasteriser writes from
// gl_Position. Nothing is sampled or discarded, so a mesh leaves its full geometric outline here,
// even where its texture is transparent.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A full-screen triangle from gl_VertexID; the gradient follows the view ray's height.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// kSkyVertex turns vertex ids 0, 1, 2 into (-1,-1), (3,-1), (-1,3), one triangle covering the
// screen at far-plane depth. The ray is normalised per pixel since interpolation does not keep its
// length. Below the horizon the factor 4 reaches the full ground colour at d.y = -0.25. The sun is
// a tight disc (power 600) plus a wide glow (power 12): 10 degrees off centre the disc is
// practically gone while the glow still adds about 0.10 of uSunColor. The fog band is full at the
// horizon, half at a height of 0.15 and gone from 0.3.
inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;
uniform vec4 uFogColor;      // rgb, amount at the horizon
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 color;
    if (d.y >= 0.0) color = mix(uHorizon, uTop, pow(clamp(d.y, 0.0, 1.0), uExponent));
    else color = mix(uHorizon, uGround, pow(clamp(-d.y * 4.0, 0.0, 1.0), 0.6));
    float sun = max(dot(d, uSunDir), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 1.2 + pow(sun, 12.0) * 0.12);
    // Fogged scenes fade into the horizon instead of ending at a line.
    float band = 1.0 - smoothstep(0.0, 0.3, abs(d.y));
    color = mix(color, uFogColor.rgb, band * uFogColor.a);
    fragColor = vec4(color, 1.0);
}
)";

// Particles, 3D text and the 2D overlay: positions already in world (or pixel) space.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The cut is a strict less-than, so a texel whose alpha equals uAlphaCut stays, and a cut of 0
// drops nothing. Fog changes only the colour; alpha is kept for blending. Geometry given in pixel
// space needs uFog.x at 0, because its distance to uCameraPos means nothing. With density 0.02 at
// distance 25, k is 0.5: mode 2 leaves exp(-0.5) = 0.61 visible, mode 3 leaves exp(-0.25) = 0.78.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec4 uFog;
uniform float uAlphaCut;     // 0: blend everything; else drop texels below it (solid particles)
out vec4 fragColor;
float FogAmount(float d) {
    if (uFog.x < 0.5) return 0.0;
    float visible;
    if (uFog.x < 1.5) visible = (uFog.w - d) / max(uFog.w - uFog.z, 1e-4);
    else if (uFog.x < 2.5) visible = exp(-uFog.y * d);
    else { float k = uFog.y * d; visible = exp(-k * k); }
    return 1.0 - clamp(visible, 0.0, 1.0);
}
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a < uAlphaCut) discard;
    c.rgb = mix(c.rgb, uFogColor.rgb, FogAmount(length(uCameraPos - vWorldPos)));
    fragColor = c;
}
)";

}  // namespace engine::shaders
