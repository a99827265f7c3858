#pragma once

#include <epoxy/gl.h>

namespace platform::render {

// Where the 3D passes draw: straight into the window's framebuffer when the
// quality level asks for neither scaling nor MSAA, else into an offscreen
// target that resolve() copies (resolving samples, then scaling) into the
// window. Also owns the directional light's shadow map.
class GlTargets {
public:
    static constexpr int kShadowSize = 2048;

    void bindScene(int width, int height, int samples, int windowWidth, int windowHeight);
    void resolve(int windowWidth, int windowHeight);
    // Binds the shadow framebuffer, sets its viewport and clears its depth.
    void bindShadow();
    // Binds a single-sampled target of this size whose colour is a texture
    // (gradeTexture), for a camera pass to be graded afterwards; false, with
    // the binding unchanged, when it cannot be made.
    bool bindGrade(int width, int height);
    GLuint gradeTexture() const { return grade_.color; }
    // Frees the grade target (a window-sized colour and depth) until the next
    // bindGrade.
    void releaseGrade();
    // The grade's scale as a texture (made on first use).
    GLuint gradeRamp();
    GLuint shadowTexture() const { return shadowTex_; }
    void release();

private:
    struct Target {
        GLuint fbo = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        int samples = -1;
    };
    static void ensure(Target& t, int width, int height, int samples, bool withDepth);
    static void drop(Target& t);

    Target scene_;
    Target resolved_;
    Target grade_;  // colour is a texture here, not a renderbuffer
    bool gradeFailed_ = false;
    bool offscreen_ = false;
    GLuint ramp_ = 0;
    GLuint shadowFbo_ = 0;
    GLuint shadowTex_ = 0;
};

}  // namespace platform::render
