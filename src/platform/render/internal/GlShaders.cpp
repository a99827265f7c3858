/*
 * Holds the GLSL sources and turns them into programs when they are first asked for. Each getter
 * hands its sources to first(), which compiles and links them once; on success the getter looks up
 * the uniform locations and sets the fixed texture units. Surface variants come from one source
 * pair under different #defines, which both stages must receive alike for their inputs and outputs
 * to match. A program that fails keeps id 0 and is not tried again until release() clears it.
 * Building may change the program in use, so callers select theirs after fetching it.
 */
#include "platform/render/internal/GlShaders.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Log.h"

namespace platform::render {
namespace {

// The thermal grade of a colour: the scale (uRamp, texel k at k / (size -
// 1)) at a point set by the colour's brightness and the heat of what shows
// (heat < 0: nothing, the sky), times uGrade.rgb and darker on every third
// row (fragment stages only), mixed in by uGrade.a. The grade pass, and
// thermal passes that grade their colours as they draw, share it.
const char* kThermalScale = R"(
uniform sampler2D uRamp;
uniform vec4 uGrade;
vec3 thermalScale(vec3 c, float heat) {
    float brightness = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float t = heat < 0.0 ? brightness * 0.15
                         : mix(0.08 + 0.24 * brightness, 0.62 + 0.38 * sqrt(brightness), clamp(heat, 0.0, 1.0));
    float size = float(textureSize(uRamp, 0).x);
    return texture(uRamp, vec2((clamp(t, 0.0, 1.0) * (size - 1.0) + 0.5) / size, 0.5)).rgb * uGrade.rgb;
}
)";
// Kept apart from kThermalScale because gl_FragCoord does not exist in a vertex stage. Rows are
// counted from uScanOrigin: with origin 10, rows 10, 13 and 16 are dimmed to 0.9, so the pattern
// stays fixed to the picture wherever it lies in the target.
const char* kThermalGrade = R"(
uniform int uScanOrigin;
float scanLine() { return mod(floor(gl_FragCoord.y) - float(uScanOrigin), 3.0) < 1.0 ? 0.9 : 1.0; }
vec3 thermalGrade(vec3 c, float heat) { return mix(c, thermalScale(c, heat) * scanLine(), uGrade.a); }
)";

// The share of a surface's colour the fog keeps at world point p, for both
// stages of the surface program (FOG_MODE, uFogParams, uCameraPosition).
const char* kFogKeep = R"(
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
float fogKeep(vec3 p) {
#if FOG_MODE == 3
    // exp(-(density d)^2) as exp2(-(density^2 log2 e) d^2): no square root.
    vec3 r = p - uCameraPosition;
    return clamp(exp2(-uFogParams.x * dot(r, r)), 0.0, 1.0);
#elif FOG_MODE == 2
    return clamp(exp2(-uFogParams.x * length(p - uCameraPosition)), 0.0, 1.0);
#elif FOG_MODE == 1
    return clamp((uFogParams.z - length(p - uCameraPosition)) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#else
    return 1.0;
#endif
}
)";

// Vertex-lit surfaces: light and ambient per vertex (the meshes are faceted,
// so this reads as flat shading); shadows, texture and fog per fragment. A
// faceted mesh is made of small facets across which the fog hardly turns:
// its fog is worked out per vertex and blended (FOG_PER_VERTEX).
const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform int uShading;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uTextureScale;
uniform int uDoubleSided;
uniform mat4 uLightViewProjection;
#if HAS_TEXTURE && FLAT_SHADED
uniform sampler2D uTexture;
#endif
FLAT out vec3 vBase;
#if SHADOWS
FLAT out vec3 vDirect;
#else
vec3 vDirect;
#endif
FLAT out float vAlpha;
#if FOG_PER_VERTEX
out float vKeep;
#else
out vec3 vWorld;
#endif
#if GRADE_PER_VERTEX
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform float uHeat;
FLAT out vec3 vScaled;
#endif
#if HAS_TEXTURE && !FLAT_SHADED
FLAT out vec2 vUv;
#endif
#if SHADOWS
out vec4 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec4 albedo = uColor * aColor * aTint;
    vec3 n = normalize(mat3(aModel) * aNormal);
    if (uDoubleSided == 1 && dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
    if (uShading == 0) {
        vBase = albedo.rgb * uAmbient;
        vDirect = albedo.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
    } else {
        vBase = albedo.rgb;
        vDirect = vec3(0.0);
    }
#if !SHADOWS
    vBase += vDirect;
#endif
    vAlpha = albedo.a;
#if FOG_PER_VERTEX
    vKeep = fogKeep(world.xyz);
#else
    vWorld = world.xyz;
#endif
#if HAS_TEXTURE && FLAT_SHADED
    // A faceted triangle reads one texel: looked up once per vertex, and the
    // triangle's last vertex gives it to every pixel.
    vec4 texel = texture(uTexture, aUv * uTextureScale);
    vBase *= texel.rgb;
#if SHADOWS
    vDirect *= texel.rgb;
#endif
    vAlpha *= texel.a;
#elif HAS_TEXTURE
    vUv = aUv * uTextureScale;
#endif
#if GRADE_PER_VERTEX
    // A faceted triangle is one colour: its grade is worked out at its
    // last vertex, as the fragment stage would for every pixel.
    vec3 seen = vBase + uEmission;
#if FOG_PER_VERTEX
    seen = mix(uFogColor, seen, vKeep);
#endif
    vScaled = thermalScale(seen, uHeat);
#endif
#if SHADOWS
    vShadow = uLightViewProjection * world;
#endif
}
)";

// The inputs must appear under the same switches as the outputs of kSurfaceVs, or linking fails. A
// shadow dims direct light alone: at strength 0.6 a fully shaded point keeps 0.4 of vDirect and
// all of vBase. Points outside the shadow map count as lit. The order matters: emission is added
// after lighting so that shadows leave it alone, fog then covers both, and the grade sees the
// fogged colour. The heat replaces alpha at the very end.
const char* kSurfaceFs = R"(
FLAT in vec3 vBase;
#if SHADOWS
FLAT in vec3 vDirect;
#endif
FLAT in float vAlpha;
#if FOG_PER_VERTEX
in float vKeep;
#else
in vec3 vWorld;
#endif
#if HAS_TEXTURE && !FLAT_SHADED
FLAT in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if SHADOWS
in vec4 vShadow;
#endif
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
// At 0 or more: the alpha written instead of the surface's (a thermal
// pass keeps each opaque surface's heat there).
uniform float uHeatAlpha;
#if GRADE_PER_VERTEX
FLAT in vec3 vScaled;
#elif THERMAL
uniform float uHeat;
#endif
out vec4 fragColor;
void main() {
    float lightness = 1.0;
#if SHADOWS
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
        lightness = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, s));
#endif
#if SHADOWS
    vec4 c = vec4(vBase + vDirect * lightness, vAlpha);
#else
    vec4 c = vec4(vBase, vAlpha);
#endif
#if HAS_TEXTURE && !FLAT_SHADED
    c *= texture(uTexture, vUv);
#endif
    c.rgb += uEmission;
#if FOG_PER_VERTEX
    c.rgb = mix(uFogColor, c.rgb, vKeep);
#elif FOG_MODE != 0
    c.rgb = mix(uFogColor, c.rgb, fogKeep(vWorld));
#endif
#if GRADE_PER_VERTEX
    c.rgb = mix(c.rgb, vScaled * scanLine(), uGrade.a);
#elif THERMAL
    c.rgb = thermalGrade(c.rgb, uHeat);
#endif
    fragColor = c;
    if (uHeatAlpha >= 0.0) fragColor.a = uHeatAlpha;
}
)";

// Reads just the position and the instance matrix, so it works with both vertex layouts. fogged()
// pairs it with its own fragment stage.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any help from the fragment stage, so the body is empty.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// One triangle covering the viewport; a textured sky sits at the far plane. The
// homogeneous near and far points are linear over the screen, so they are
// interpolated and divided per fragment.
const char* kFullscreenVs = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec4 vFar;
out vec4 vNear;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray's direction is the far point minus the near point, each divided by its w. For a texture
// it becomes longitude and latitude: straight up gives acos(1) = 0, hence v = 0, the image's top
// row, and looking along +z gives u = 0.5. The clamp keeps rounding from pushing acos out of its
// domain.
const char* kSkyFs = R"(
in vec4 vFar;
in vec4 vNear;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uCurve;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, uCurve)) : mix(uHorizon, uBottom, sqrt(-dir.y));
    c *= uColor.rgb;
#if HAS_TEXTURE
    {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
        c *= texture(uTexture, uv).rgb;
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

// The sky dome: directions round the eye, at the far plane, coloured as
// kSkyFs colours a pixel, blended across the facets.
const char* kDomeVs = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;  // without the view's translation
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uCurve;
uniform vec4 uColor;
out vec3 vColor;
#if THERMAL
out vec3 vScaled;
#endif
void main() {
    float y = aDirection.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, uCurve)) : mix(uHorizon, uBottom, sqrt(-y));
    vColor = c * uColor.rgb;
#if THERMAL
    // The sky's grade is linear in its colour: worked out per vertex, it
    // blends across the facets as exactly as the colour does.
    vScaled = thermalScale(vColor, -1.0);
#endif
    gl_Position = (uViewProjection * vec4(aDirection, 1.0)).xyww;
}
)";

// The scan line depends on the pixel's row, so it is applied here while the scale itself arrives
// blended from the vertices.
const char* kDomeFs = R"(
in vec3 vColor;
#if THERMAL
in vec3 vScaled;
#endif
out vec4 fragColor;
void main() {
#if THERMAL
    fragColor = vec4(mix(vColor, vScaled * scanLine(), uGrade.a), 1.0);
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
)";

// Surfaces wholly in the fog, graded as the sky in a thermal pass.
const char* kFoggedFs = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
#if THERMAL
    fragColor = vec4(thermalGrade(uColor.rgb, -1.0), 1.0);
#else
    fragColor = uColor;
#endif
}
)";

// Used with kFullscreenVs to lay one colour over the viewport. The near and far points of that
// stage go unread here.
const char* kTintFs = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The thermal grade of a camera's picture, drawn over its viewport.
const char* kGradeVs = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Undoes the alpha coding: 0.5 gives heat 0, 0.75 gives 0.5 and 1 gives 1. The 0.25 threshold lies
// midway between empty and the coldest surface, so small rounding in the stored alpha cannot
// confuse them. texelFetch takes the exact pixel, without filtering that would mix heats across
// edges.
const char* kGradeFs = R"(
uniform sampler2D uPicture;
// Where the picture's first pixel lands in the target.
uniform ivec2 uOrigin;
out vec4 fragColor;
void main() {
    vec4 s = texelFetch(uPicture, ivec2(gl_FragCoord.xy) - uOrigin, 0);
    // Alpha holds what lay at each pixel: 0 nothing, 0.5 + heat / 2 a surface.
    fragColor = vec4(thermalGrade(s.rgb, s.a < 0.25 ? -1.0 : s.a * 2.0 - 1.0), 1.0);
}
)";

// Maps screen units with y pointing down to clip space with y pointing up: on an 800 x 600 screen
// the point (400, 150) lands at (0, 0.5).
const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Texture and vertex colour multiply, so a white texel shows the vertex colour as it is.
const char* kOverlayFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Returns the shader, which the caller must delete, or 0 after logging the driver's message. The
// name serves the log alone.
GLuint compile(GLenum type, const char* source, const char* name) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("Shader ") + name + " failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, const char* name) {
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    const GLuint v = compile(GL_VERTEX_SHADER, vs, name);
    const GLuint f = compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader still attached outlives glDeleteShader with its compiled form.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    // The link status is the program's own and stays readable after its shaders have gone.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("Shader ") + name + " failed to link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// Builds the ramp as one row of 21 RGBA texels, 84 bytes, for the texture that thermalScale
// samples. The shader maps 0..1 to texel centres, so both ends of the scale hit their stops
// exactly.
std::vector<std::uint8_t> GlShaders::gradeRamp() {
    // The thermal scale's stops, cold to hot; every stop lies on a multiple
    // of 1 / 20, so 21 texels blended linearly give the scale exactly.
    struct Stop {
        float at;
        glm::vec3 color;
    };
    static constexpr Stop kStops[] = {{0.0f, {0.0f, 0.0f, 0.04f}},    {0.2f, {0.10f, 0.04f, 0.30f}},
                                      {0.4f, {0.40f, 0.05f, 0.50f}},  {0.6f, {0.80f, 0.15f, 0.30f}},
                                      {0.75f, {0.98f, 0.50f, 0.05f}}, {0.9f, {1.0f, 0.85f, 0.25f}},
                                      {1.0f, {1.0f, 1.0f, 0.90f}}};
    std::vector<std::uint8_t> rgba;
    for (int k = 0; k <= 20; ++k) {
        const float t = float(k) / 20.0f;
        // i ends at the upper stop of the segment that holds t, and the bound stops it at the last
        // one. Starting at 1 leaves a lower stop even for t = 0.
        std::size_t i = 1;
        while (i + 1 < std::size(kStops) && t > kStops[i].at) ++i;
        const Stop& a = kStops[i - 1];
        const Stop& b = kStops[i];
        // For k = 7, t = 0.35 lies 0.75 of the way from the stop at 0.2 to the one at 0.4: red is
        // 0.10 + 0.30 * 0.75 = 0.325, stored as 83.
        const glm::vec3 c = glm::mix(a.color, b.color, (t - a.at) / (b.at - a.at));
        for (int ch = 0; ch < 3; ++ch) rgba.push_back(static_cast<std::uint8_t>(std::lround(c[ch] * 255.0f)));
        rgba.push_back(255);
    }
    return rgba;
}

namespace {

// The thermal grade's uniforms of a program, its ramp on texture unit kRampUnit.
ThermalUniforms thermalUniforms(GLuint program) {
    ThermalUniforms t{glGetUniformLocation(program, "uGrade"), glGetUniformLocation(program, "uScanOrigin")};
    // The program stays in use on return, and callers rely on that to set their own samplers right
    // afterwards. In a program without the grade the locations are -1, which glUniform calls
    // ignore.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uRamp"), kRampUnit);
    return t;
}

// The version and the thermal switch with the grade's functions.
std::string header(bool thermal, bool fragment = true) {
    // The #version line must precede everything else in a shader, so this text goes in front of
    // the other pieces.
    std::string h = std::string("#version 330 core\n#define THERMAL ") + (thermal ? "1\n" : "0\n");
    if (thermal) h += kThermalScale;
    if (thermal && fragment) h += kThermalGrade;
    return h;
}

// Sky programs share their uniforms' names.
void skyUniforms(SkyProgram& p) {
    // The dome has no inverse matrix and the textured sky has no plain one, so one of these two is
    // -1. Setting it has no effect.
    p.inverseViewProjection = glGetUniformLocation(p.id, "uInverseViewProjection");
    p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
    p.top = glGetUniformLocation(p.id, "uTop");
    p.horizon = glGetUniformLocation(p.id, "uHorizon");
    p.bottom = glGetUniformLocation(p.id, "uBottom");
    p.curve = glGetUniformLocation(p.id, "uCurve");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.thermal = thermalUniforms(p.id);
    glUniform1i(p.texture, 0);
}

}  // namespace

// Returns true just on the call that built the program successfully, which is when the caller must
// fetch its locations. Later calls return false, as does a failure, so false does not tell whether
// the program works; its id does.
template <class Program, class Sources>
bool GlShaders::first(Lazy<Program>& p, Sources&& sources, const char* name) {
    if (p.tried) return false;
    // Marked before linking so that a broken shader is logged once instead of being compiled again
    // on every use.
    p.tried = true;
    compiled_ = true;
    // The sources come from a callable, so their strings are put together just for the one build.
    // Wrapping them in std::string below accepts plain literals and built strings alike.
    const auto [vs, fs] = sources();
    p.program.id = link(std::string(vs).c_str(), std::string(fs).c_str(), name);
    return p.program.id != 0;
}

SurfaceProgram& GlShaders::surface(int fogMode, bool texture, bool shadows, bool flat, bool thermal) {
    // Packs the choices into one index from 0 to 63: fog mode 2 with texture and thermal is 2 + 4
    // + 32 = 38. Fog modes are cut to two bits here and again in the #define, so both agree.
    const int key =
        (fogMode & 3) | (texture ? 4 : 0) | (shadows ? 8 : 0) | (flat ? 16 : 0) | (thermal ? 32 : 0);
    Lazy<SurfaceProgram>& lazy = variants_[key];
    SurfaceProgram& v = lazy.program;
    // Returns before the defines are assembled. A variant that failed comes back here too, with id
    // 0.
    if (lazy.tried) return v;
    // FLAT becomes the interpolation qualifier or nothing, while FLAT_SHADED is its testable form.
    // Fog moves to the vertices for flat meshes that have fog. The grade does so for flat thermal
    // variants without shadows: a shadow changes the colour within a triangle, so there the grade
    // must wait for the fragment stage.
    const std::string defines = "#define FOG_MODE " + std::to_string(fogMode & 3) + "\n#define HAS_TEXTURE " +
                                (texture ? "1" : "0") + "\n#define SHADOWS " + (shadows ? "1" : "0") +
                                "\n#define FLAT " + (flat ? "flat" : "") + "\n#define FLAT_SHADED " +
                                (flat ? "1" : "0") + "\n#define FOG_PER_VERTEX " +
                                (flat && (fogMode & 3) != 0 ? "1" : "0") + "\n#define GRADE_PER_VERTEX " +
                                (thermal && flat && !shadows ? "1" : "0") + "\n" + kFogKeep;
    const auto sources = [&] {
        return std::pair{header(thermal, false) + defines + kSurfaceVs,
                         header(thermal) + defines + kSurfaceFs};
    };
    if (!first(lazy, sources, "surface")) return v;
    const GLuint s = v.id;
    v.viewProjection = glGetUniformLocation(s, "uViewProjection");
    v.color = glGetUniformLocation(s, "uColor");
    v.emission = glGetUniformLocation(s, "uEmission");
    v.shading = glGetUniformLocation(s, "uShading");
    v.lightDirection = glGetUniformLocation(s, "uLightDirection");
    v.lightColor = glGetUniformLocation(s, "uLightColor");
    v.ambient = glGetUniformLocation(s, "uAmbient");
    v.textureScale = glGetUniformLocation(s, "uTextureScale");
    v.texture = glGetUniformLocation(s, "uTexture");
    v.fogColor = glGetUniformLocation(s, "uFogColor");
    v.fogParams = glGetUniformLocation(s, "uFogParams");
    v.cameraPosition = glGetUniformLocation(s, "uCameraPosition");
    v.doubleSided = glGetUniformLocation(s, "uDoubleSided");
    v.shadowMap = glGetUniformLocation(s, "uShadowMap");
    v.lightViewProjection = glGetUniformLocation(s, "uLightViewProjection");
    v.shadowStrength = glGetUniformLocation(s, "uShadowStrength");
    v.heatAlpha = glGetUniformLocation(s, "uHeatAlpha");
    v.heat = glGetUniformLocation(s, "uHeat");
    v.thermal = thermalUniforms(s);
    // v is in use here, thanks to thermalUniforms. The two samplers need separate units, because a
    // plain and a shadow sampler pointing at the same unit make draws fail.
    glUniform1i(v.texture, 0);
    glUniform1i(v.shadowMap, 1);
    return v;
}

// Builds the overlay program and one basic surface variant up front, and reports whether both
// work; the others wait for their first use. If the overlay failed, the surface is not attempted.
// Calling it again after a failure gives false without another try.
bool GlShaders::build() {
    if (first(
            overlay_,
            [] {
                return std::pair{kOverlayVs, kOverlayFs};
            },
            "overlay")) {
        OverlayProgram& p = overlay_.program;
        p.screen = glGetUniformLocation(p.id, "uScreen");
        p.texture = glGetUniformLocation(p.id, "uTexture");
        glUseProgram(p.id);
        glUniform1i(p.texture, 0);
        glUseProgram(0);
    }
    return overlay_.program.id && surface(3, false, false, false, false).id;
}

// Gives a program with id 0 if the build failed, as the other getters do.
const DepthProgram& GlShaders::depth() {
    if (first(
            depth_,
            [] {
                return std::pair{kDepthVs, kDepthFs};
            },
            "depth"))
        depth_.program.viewProjection = glGetUniformLocation(depth_.program.id, "uViewProjection");
    return depth_.program;
}

// The texture takes precedence: a textured sky has a single program without the grade, and thermal
// then makes no difference. Otherwise the dome comes in a plain and a thermal form, each built
// when first wanted.
const SkyProgram& GlShaders::sky(bool textured, bool thermal) {
    if (textured) {
        const auto sources = [] {
            return std::pair{std::string(kFullscreenVs),
                             std::string("#version 330 core\n#define HAS_TEXTURE 1\n") + kSkyFs};
        };
        if (first(texturedSky_, sources, "sky")) skyUniforms(texturedSky_.program);
        return texturedSky_.program;
    }
    Lazy<SkyProgram>& dome = dome_[thermal ? 1 : 0];
    const auto sources = [thermal] {
        return std::pair{header(thermal, false) + kDomeVs, header(thermal) + kDomeFs};
    };
    if (first(dome, sources, "sky dome")) skyUniforms(dome.program);
    return dome.program;
}

const FogProgram& GlShaders::fogged(bool thermal) {
    Lazy<FogProgram>& lazy = fogged_[thermal ? 1 : 0];
    // kDepthVs carries its own #version line, so just the fragment stage gets the header.
    const auto sources = [thermal] { return std::pair{std::string(kDepthVs), header(thermal) + kFoggedFs}; };
    if (first(lazy, sources, "fogged")) {
        FogProgram& p = lazy.program;
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.thermal = thermalUniforms(p.id);
    }
    return lazy.program;
}

const TintProgram& GlShaders::tint() {
    if (first(
            tint_,
            [] {
                return std::pair{kFullscreenVs, kTintFs};
            },
            "tint"))
        tint_.program.color = glGetUniformLocation(tint_.program.id, "uColor");
    return tint_.program;
}

const GradeProgram& GlShaders::grade() {
    const auto sources = [] { return std::pair{std::string(kGradeVs), header(true) + kGradeFs}; };
    if (first(grade_, sources, "thermal grade")) {
        GradeProgram& p = grade_.program;
        p.origin = glGetUniformLocation(p.id, "uOrigin");
        p.thermal = thermalUniforms(p.id);
        // Sets the unit on the program left in use by thermalUniforms; the picture is read from
        // unit 0 and the ramp from kRampUnit.
        glUniform1i(glGetUniformLocation(p.id, "uPicture"), 0);
    }
    return grade_.program;
}

// Does nothing unless something was compiled since the last call, so it can be called often.
// Releasing is a hint to the driver, and a later compile still works.
void GlShaders::releaseCompiler() {
    if (!compiled_) return;
    compiled_ = false;
    glReleaseShaderCompiler();
}

// Deletes the programs and puts each slot back to its untried state, so the next request builds it
// again. References handed out earlier then show id 0. The context that owns the programs must be
// current.
void GlShaders::release() {
    const auto drop = [](auto& lazy) {
        if (lazy.program.id) glDeleteProgram(lazy.program.id);
        lazy = {};
    };
    drop(depth_);
    drop(texturedSky_);
    drop(tint_);
    drop(overlay_);
    drop(grade_);
    for (auto& p : dome_) drop(p);
    for (auto& p : fogged_) drop(p);
    for (auto& p : variants_) drop(p);
    compiled_ = false;
}

}  // namespace platform::render
