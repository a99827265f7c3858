/*
 * Creates the framebuffers lazily and keeps them from frame to frame, making them again only when
 * their size or sample count changes. A frame picks its target with bindScene, draws, then calls
 * resolve, which relies on the offscreen_ flag and the scene size left by bindScene. The shadow
 * map and the grade target are bound on request between those, and each bind replaces the current
 * framebuffer. When an offscreen target cannot be made, the scene falls back to the window and
 * thermal views go ungraded.
 */
#include "platform/render/internal/GlTargets.h"

#include "platform/core/Log.h"
#include "platform/render/internal/GlShaders.h"

namespace platform::render {

// Does nothing when the target already matches; otherwise frees it and builds it anew, leaving it
// bound to GL_FRAMEBUFFER. The depth choice is not part of the match, so a given target must
// always be asked for with the same withDepth: scene_ with depth, resolved_ without. On failure
// the target is left empty, with fbo 0, which is what callers test.
void GlTargets::ensure(Target& t, int width, int height, int samples, bool withDepth) {
    if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
    drop(t);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    // Zero samples gives ordinary single-sampled storage, so one path serves both kinds.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Offscreen target incomplete; drawing straight to the window");
        drop(t);
        return;
    }
    t.width = width;
    t.height = height;
    t.samples = samples;
}

// Resetting to a default Target zeroes the names, so dropping twice is harmless and the next
// ensure cannot match.
void GlTargets::drop(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void GlTargets::bindScene(int width, int height, int samples, int windowWidth, int windowHeight) {
    // A 1280x720 scene in a 1280x720 window with 0 samples goes straight to the window; 960x540,
    // or 4 samples, needs the offscreen target.
    offscreen_ = samples > 0 || width != windowWidth || height != windowHeight;
    if (offscreen_) {
        ensure(scene_, width, height, samples, true);
        // Clearing the flag here also makes resolve() a no-op for this frame, as the scene is then
        // already in the window.
        offscreen_ = scene_.fbo != 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? scene_.fbo : 0);
}

void GlTargets::resolve(int windowWidth, int windowHeight) {
    if (!offscreen_) return;
    GLuint source = scene_.fbo;
    const bool scaled = scene_.width != windowWidth || scene_.height != windowHeight;
    if (scene_.samples > 0 && scaled) {
        // Multisampled blits cannot scale: resolve at the scene's size first.
        ensure(resolved_, scene_.width, scene_.height, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolved_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source gets here only when sizes are equal, since GL resolves samples only
    // between rectangles of the same size. Linear filtering matters just for the scaled copy.
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Separate from drop() because the colour here is a texture and must be deleted as one.
void GlTargets::releaseGrade() {
    if (grade_.fbo) glDeleteFramebuffers(1, &grade_.fbo);
    if (grade_.color) glDeleteTextures(1, &grade_.color);
    if (grade_.depth) glDeleteRenderbuffers(1, &grade_.depth);
    grade_ = Target{};
}

bool GlTargets::bindGrade(int width, int height) {
    // One failure is remembered until release(), so the target is not attempted and logged again
    // on every pass.
    if (gradeFailed_) return false;
    Target& t = grade_;
    if (!t.fbo || t.width != width || t.height != height) {
        releaseGrade();
        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            // The new framebuffer is bound by now, so the caller's is put back before the
            // deletion; deleting a bound framebuffer would leave the window's bound instead.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            Log::error("Thermal target incomplete; thermal views are drawn ungraded");
            releaseGrade();
            gradeFailed_ = true;
            return false;
        }
        t.width = width;
        t.height = height;
        t.samples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    return true;
}

// The texture is bound only in the call that makes it, on whichever unit is active, so the caller
// must bind the returned name itself.
GLuint GlTargets::gradeRamp() {
    if (!ramp_) {
        const std::vector<std::uint8_t> texels = GlShaders::gradeRamp();
        glGenTextures(1, &ramp_);
        glBindTexture(GL_TEXTURE_2D, ramp_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Four bytes make a texel, so the 84 bytes of the scale become a 21x1 texture. Linear
        // filtering blends between neighbouring steps, and clamping keeps the cold end from mixing
        // with the hot one.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(texels.size() / 4), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return ramp_;
}

void GlTargets::bindShadow() {
    if (!shadowFbo_) {
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Shadow lookups return the outcome of a comparison rather than a depth: a reference of
        // 0.4 against a stored 0.5 passes and gives 1, while 0.6 gives 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // There is no colour attachment to draw to or read from. Both settings belong to the
        // framebuffer object, so setting them once is enough.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // The viewport stays at the shadow map's size afterwards; the next pass must set its own.
    glViewport(0, 0, kShadowSize, kShadowSize);
    // glClear obeys the depth mask, so with writes still off from an earlier draw the old shadows
    // would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Needs the context current. Everything returns to its initial state, the grade failure included,
// so later binds build the targets afresh.
void GlTargets::release() {
    drop(scene_);
    drop(resolved_);
    releaseGrade();
    gradeFailed_ = false;
    if (ramp_) glDeleteTextures(1, &ramp_);
    ramp_ = 0;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = 0;
    shadowTex_ = 0;
}

}  // namespace platform::render
