/*
 * Holds the GLSL sources of the renderer's programs and turns them into linked programs with known
 * uniform locations. build() passes each vertex and fragment pair to link(), which compiles both
 * stages through compile(); a failure travels up as id 0 and makes build() return false before any
 * location is read. Sources and build() are tied together by uniform names, so a rename has to be
 * made in both places. Both build() and release() need the GL context to be current.
 */
#include "platform/render/GlShaders.h"

#include <string>

#include "platform/Log.h"

namespace platform::render {
namespace {

// Vertex-lit surfaces: light and ambient per vertex (the meshes are faceted,
// so this reads as flat shading); shadows, texture and fog per fragment.
const char* kSurfaceVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform int uShading;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uTextureScale;
uniform vec3 uCameraPosition;
uniform int uDoubleSided;
uniform int uShadows;
uniform mat4 uLightViewProjection;
out vec3 vBase;
out vec3 vDirect;
out float vAlpha;
out vec3 vWorld;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec4 albedo = uColor * aColor;
    vec3 n = normalize(mat3(aModel) * aNormal);
    if (uDoubleSided == 1 && dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
    if (uShading == 0) {
        vBase = albedo.rgb * uAmbient;
        vDirect = albedo.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
    } else {
        vBase = albedo.rgb;
        vDirect = vec3(0.0);
    }
    vAlpha = albedo.a;
    vWorld = world.xyz;
    vUv = aUv * uTextureScale;
    vShadow = uShadows == 1 ? uLightViewProjection * world : vec4(0.0);
}
)";

// Shadow darkens only vDirect, so ambient light stays: strength 0.6 with a fully blocked sample
// leaves 1 - 0.6 * (1 - 0) = 0.4 of the direct light. Points outside the shadow map's box count as
// lit. Emission is added before fog, so fog hides it too. In fog mode 1, uFogParams y and z are
// the start and end distances: with 10 and 50, a point at 20 keeps (50 - 20) / 40 = 0.75 of its
// colour. Modes 2 and up use x as density, and the 1e-4 floor avoids a division by zero when start
// equals end.
const char* kSurfaceFs = R"(#version 330 core
in vec3 vBase;
in vec3 vDirect;
in float vAlpha;
in vec3 vWorld;
in vec2 vUv;
in vec4 vShadow;
uniform vec3 uEmission;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;
void main() {
    float lightness = 1.0;
    if (uShadows == 1) {
        vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
        if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
            lightness = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, s));
    }
    vec4 c = vec4(vBase + vDirect * lightness, vAlpha);
    if (uHasTexture == 1) c *= texture(uTexture, vUv);
    c.rgb += uEmission;
    if (uFogMode != 0) {
        float d = length(vWorld - uCameraPosition);
        float keep;
        if (uFogMode == 1) keep = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4);
        else if (uFogMode == 2) keep = exp(-uFogParams.x * d);
        else { float k = uFogParams.x * d; keep = exp(-k * k); }
        c.rgb = mix(uFogColor, c.rgb, clamp(keep, 0.0, 1.0));
    }
    fragColor = c;
}
)";

// Position and model matrix use the same attribute locations as the surface shader, so one vertex
// layout can feed both programs. The mat4 takes up locations 4 to 7.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// No colour output is needed: the depth written comes from gl_Position alone.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// One triangle covering the viewport; the sky sits at the far plane.
const char* kFullscreenVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray of a pixel is the difference of its unprojected far and near points, which needs no
// camera position and also holds for an orthographic projection. In the panorama lookup, direction
// (0, 0, 1) lands on the texture centre (0.5, 0.5) and straight up gives v = 0. The clamp keeps
// rounding from pushing acos outside its domain, where the result is undefined.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uBottom, pow(-dir.y, 0.6));
    c *= uColor.rgb;
    if (uHasTexture == 1) {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
        c *= texture(uTexture, uv).rgb;
    }
    fragColor = vec4(c, 1.0);
}
)";

// Writes one colour over the whole viewport; how it mixes with the picture below depends on the
// blend state set at the draw.
const char* kTintFs = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Positions are in the units of uScreen with the origin at the top left, so y is flipped for clip
// space: on an 800 x 600 screen, (400, 150) becomes (0, 0.5). Neither component of uScreen may be
// zero.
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

const char* kOverlayFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Returns 0 on failure, which GL never uses as a shader name, so callers can test the result
// directly. The name argument only serves the log line.
GLuint compile(GLenum type, const char* source, const char* name) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // GL cuts a longer message to the buffer size and ends it with a null, so the log text is
        // a valid string either way.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("Shader ") + name + " failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, const char* name) {
    // Both stages are compiled before either is checked, so errors in both reach the log in one
    // run. If just one compiled, it is deleted here.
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
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // program's id is all there is to keep.
    glDeleteShader(v);
    glDeleteShader(f);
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

// Links every program first and reads locations only when all of them succeeded. After a false
// return, the programs that did link still hold their ids until release().
bool GlShaders::build() {
    surface.id = link(kSurfaceVs, kSurfaceFs, "surface");
    depth.id = link(kDepthVs, kDepthFs, "depth");
    // The sky and tint vertex shader reads no attributes and builds its triangle from gl_VertexID,
    // so these programs are drawn with three vertices: ids 0, 1 and 2 give (-1, -1), (3, -1) and
    // (-1, 3), which covers the whole -1 to 1 square.
    sky.id = link(kFullscreenVs, kSkyFs, "sky");
    tint.id = link(kFullscreenVs, kTintFs, "tint");
    overlay.id = link(kOverlayVs, kOverlayFs, "overlay");
    if (!surface.id || !depth.id || !sky.id || !tint.id || !overlay.id) return false;

    // A name that is misspelt or optimised away yields -1, and glUniform calls silently ignore -1,
    // so a mismatch with the sources shows up only in the picture.
    const GLuint s = surface.id;
    surface.viewProjection = glGetUniformLocation(s, "uViewProjection");
    surface.color = glGetUniformLocation(s, "uColor");
    surface.emission = glGetUniformLocation(s, "uEmission");
    surface.shading = glGetUniformLocation(s, "uShading");
    surface.lightDirection = glGetUniformLocation(s, "uLightDirection");
    surface.lightColor = glGetUniformLocation(s, "uLightColor");
    surface.ambient = glGetUniformLocation(s, "uAmbient");
    surface.textureScale = glGetUniformLocation(s, "uTextureScale");
    surface.hasTexture = glGetUniformLocation(s, "uHasTexture");
    surface.texture = glGetUniformLocation(s, "uTexture");
    surface.fogMode = glGetUniformLocation(s, "uFogMode");
    surface.fogColor = glGetUniformLocation(s, "uFogColor");
    surface.fogParams = glGetUniformLocation(s, "uFogParams");
    // Declared in both the vertex and the fragment source, as uShadows is; the linked program has
    // a single location for it, so setting it once serves both stages.
    surface.cameraPosition = glGetUniformLocation(s, "uCameraPosition");
    surface.doubleSided = glGetUniformLocation(s, "uDoubleSided");
    surface.shadows = glGetUniformLocation(s, "uShadows");
    surface.shadowMap = glGetUniformLocation(s, "uShadowMap");
    surface.lightViewProjection = glGetUniformLocation(s, "uLightViewProjection");
    surface.shadowStrength = glGetUniformLocation(s, "uShadowStrength");
    // Sampler units are stored in the program, so setting them once is enough, but glUniform1i
    // acts on the program in use. Colour texture and shadow map need different units, since GL
    // rejects a draw where two sampler types share one. Draws must bind them to units 0 and 1.
    glUseProgram(s);
    glUniform1i(surface.texture, 0);
    glUniform1i(surface.shadowMap, 1);

    depth.viewProjection = glGetUniformLocation(depth.id, "uViewProjection");

    sky.inverseViewProjection = glGetUniformLocation(sky.id, "uInverseViewProjection");
    sky.top = glGetUniformLocation(sky.id, "uTop");
    sky.horizon = glGetUniformLocation(sky.id, "uHorizon");
    sky.bottom = glGetUniformLocation(sky.id, "uBottom");
    sky.hasTexture = glGetUniformLocation(sky.id, "uHasTexture");
    sky.texture = glGetUniformLocation(sky.id, "uTexture");
    sky.color = glGetUniformLocation(sky.id, "uColor");
    glUseProgram(sky.id);
    glUniform1i(sky.texture, 0);

    tint.color = glGetUniformLocation(tint.id, "uColor");

    overlay.screen = glGetUniformLocation(overlay.id, "uScreen");
    overlay.texture = glGetUniformLocation(overlay.id, "uTexture");
    glUseProgram(overlay.id);
    glUniform1i(overlay.texture, 0);
    glUseProgram(0);
    return true;
}

void GlShaders::release() {
    // Setting each id to 0 makes a second call do nothing and also lets this clean up after a
    // partly failed build().
    for (GLuint* p : {&surface.id, &depth.id, &sky.id, &tint.id, &overlay.id}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
}

}  // namespace platform::render
