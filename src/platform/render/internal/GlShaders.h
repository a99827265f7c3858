#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace platform::render {

// The renderer's GL programs and their uniform locations. Built once the
// context is current; every program is GLSL 3.30 core.
// One variant of the surface program: fog mode (0 none, 1 linear, 2
// exponential, 3 exponential squared), texture, shadows and the thermal
// grade are compiled in, because llvmpipe runs both sides of a branch and
// pays for every sampler; and flat: colour, light and uv taken from each
// triangle's last vertex (Mesh::flatShaded).
// Thermal variants grade their colours as they draw (kThermalGrade): the
// grade (rgb multiplies the scale, a is the strength) and the target row the
// scan lines count from; the scale is a texture on kRampUnit.
struct ThermalUniforms {
    GLint grade = -1, scanOrigin = -1;
};
inline constexpr int kRampUnit = 2;

struct SurfaceProgram {
    GLuint id = 0;
    unsigned passStamp = 0;  // the camera pass whose uniforms it holds
    GLint viewProjection, color, emission, shading, lightDirection, lightColor, ambient, textureScale,
        texture, fogColor, fogParams, cameraPosition, doubleSided, shadowMap, lightViewProjection,
        shadowStrength, heatAlpha, heat;
    ThermalUniforms thermal;
};

struct DepthProgram {
    GLuint id = 0;
    GLint viewProjection;
};

// The sky: drawn over the whole viewport (inverseViewProjection), or as the
// dome (viewProjection, GlSkyDome).
struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, viewProjection, top, horizon, bottom, curve, texture, color;
    ThermalUniforms thermal;
};

// Surfaces wholly lost in the fog: their position, in one colour.
struct FogProgram {
    GLuint id = 0;
    GLint viewProjection, color;
    ThermalUniforms thermal;
};

struct TintProgram {
    GLuint id = 0;
    GLint color;
};

// A thermal pass's picture (a texture, unit 0) graded onto the target.
struct GradeProgram {
    GLuint id = 0;
    GLint origin;  // target pixel of the picture's first
    ThermalUniforms thermal;
};

struct OverlayProgram {
    GLuint id = 0;
    GLint screen, texture;
};

// Every program is linked on first use, so a program a run never draws with
// costs nothing (Mesa keeps about a megabyte per linked program); one that
// fails to link has id 0, logs once and is not tried again.
class GlShaders {
public:
    // False (with one log line naming the program) if the overlay or the
    // plainest surface program fails to build: the renderer is unusable.
    [[nodiscard]] bool build();
    void release();
    SurfaceProgram& surface(int fogMode, bool texture, bool shadows, bool flat, bool thermal);
    const DepthProgram& depth();
    // The textured sky over the whole viewport, or the sky dome.
    const SkyProgram& sky(bool textured, bool thermal);
    const FogProgram& fogged(bool thermal);
    const TintProgram& tint();
    const GradeProgram& grade();
    const OverlayProgram& overlay() const { return overlay_.program; }
    // After a frame that linked programs: frees what the GLSL compiler keeps
    // between compiles (its built-in functions, about 7 MB under Mesa),
    // which it builds again (a few milliseconds) for the next program.
    void releaseCompiler();
    // The thermal grade's cold-to-hot scale: 21 RGBA8 texels in a row.
    static std::vector<std::uint8_t> gradeRamp();

    static constexpr int kVariants = 64;

private:
    template <class Program>
    struct Lazy {
        Program program;
        bool tried = false;
    };
    // Links once, from the vertex and fragment sources sources() returns
    // (made only then: the accessors run every frame); false if this
    // program was tried before or fails.
    template <class Program, class Sources>
    bool first(Lazy<Program>& p, Sources&& sources, const char* name);

    Lazy<SurfaceProgram> variants_[kVariants];
    Lazy<DepthProgram> depth_;
    Lazy<SkyProgram> texturedSky_;
    // Index 1: the thermal variant.
    Lazy<SkyProgram> dome_[2];
    Lazy<FogProgram> fogged_[2];
    Lazy<TintProgram> tint_;
    Lazy<OverlayProgram> overlay_;
    Lazy<GradeProgram> grade_;
    bool compiled_ = false;
};

}  // namespace platform::render
