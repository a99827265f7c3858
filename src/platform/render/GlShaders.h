#pragma once

#include <epoxy/gl.h>

namespace platform::render {

// The renderer's GL programs and their uniform locations. Built once the
// context is current; every program is GLSL 3.30 core.
struct SurfaceProgram {
    GLuint id = 0;
    GLint viewProjection, color, emission, shading, lightDirection, lightColor, ambient, textureScale, hasTexture,
        texture, fogMode, fogColor, fogParams, cameraPosition, doubleSided, shadows, shadowMap, lightViewProjection,
        shadowStrength;
};

struct DepthProgram {
    GLuint id = 0;
    GLint viewProjection;
};

struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, top, horizon, bottom, hasTexture, texture, color;
};

struct TintProgram {
    GLuint id = 0;
    GLint color;
};

struct OverlayProgram {
    GLuint id = 0;
    GLint screen, texture;
};

class GlShaders {
public:
    // False (with one log line naming the program) if any fails to build.
    bool build();
    void release();

    SurfaceProgram surface;
    DepthProgram depth;
    SkyProgram sky;
    TintProgram tint;
    OverlayProgram overlay;
};

}  // namespace platform::render
