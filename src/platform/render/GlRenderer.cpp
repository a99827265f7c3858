/*
 * Draws the frames of a RenderWorld with OpenGL: render works out a FramePlan, uploads its
 * instances, fills the shadow map when the plan asks for one, draws the camera passes in order
 * into a scene target and resolves that to the drawable size. present then lays the 2D overlay on
 * top, closes the draw-call count and reads pixels back for a capture or screenshot, so it belongs
 * after render and before the buffer swap. The passes share one set of GL state and a little
 * bookkeeping in Impl (current pass, pass stamp, bound program), and each helper leaves depth,
 * mask and program state as the next one expects it. Without a usable context, ok stays false and
 * drawing is skipped.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/FramePlan.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/internal/GlOverlayPass.h"
#include "platform/render/internal/GlResources.h"
#include "platform/render/internal/GlShaders.h"
#include "platform/render/internal/GlSkyDome.h"
#include "platform/render/internal/GlTargets.h"

namespace platform::render {
namespace {

// Sets the factors alone; the caller enables GL_BLEND. Additive keeps the target's alpha, while
// every other mode, Opaque included, blends by source alpha and builds coverage up: alpha 0.5 over
// 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void setBlend(BlendMode mode) {
    if (mode == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Triangles sent between hand-overs to the renderer's threads: measured on
// the software renderer with 4 threads, fewer hand-overs leave its threads
// idle longer, more cost as much as they win.
constexpr std::size_t kFlushTriangles = 10000;

}  // namespace

struct GlRenderer::Impl {
    // True from the end of a successful construction until releaseGl. The GL objects below may be
    // used only while it holds.
    bool ok = false;
    int drawWidth = 1;
    int drawHeight = 1;
    GlShaders shaders;
    std::unique_ptr<GlResources> resources;
    std::unique_ptr<GlSkyDome> dome;
    GlTargets targets;
    // A vertex array without attributes: the core profile refuses to draw with none bound, even
    // for full-screen triangles that read no vertex data.
    GLuint emptyVao = 0;
    std::unique_ptr<GlOverlayPass> overlay;
    FramePlan plan;
    std::size_t drawCalls = 0;
    // Triangles drawn since the last hand-over (drawBatch).
    std::size_t unflushedTriangles = 0;
    // Limits the log to the first GL error, since a faulty state would otherwise report itself
    // frame after frame.
    bool errorReported = false;
    // Vertex buffer shared by drawParticles and drawLines; both clear it before filling it, so
    // nothing in it may be relied on across calls.
    std::vector<GlVertex> scratch;
    // Points into plan.passes, so it must not be used once the plan is rebuilt or cleared.
    const CameraPass* currentPass = nullptr;
    // Raised by beginPass. A surface program whose own stamp differs has not yet had this pass's
    // uniforms.
    unsigned passStamp = 0;
    // The program useMaterial bound last, or 0 for unknown. Code that calls glUseProgram itself
    // has to leave 0 here before useMaterial runs again, or the bind is skipped and the uniforms
    // land in the wrong program.
    GLuint currentProgram = 0;
    // Set while the opaque surfaces of a thermal pass graded afterwards draw:
    // they keep their heat in the alpha channel for the grade.
    bool writingHeat = false;
    // Set through a thermal pass that grades its colours as it draws them.
    bool gradingInPlace = false;
    // Whether a pass drew into the grade target since the last collection.
    bool gradeUsed = false;

    // A picture asked for but not yet taken. frame is the earliest Time::frameCount() at which
    // present takes it.
    struct Screenshot {
        std::filesystem::path path;
        std::uint64_t frame = 1;
        bool quitAfter = true;
    };
    // Holds one request at a time: a second one replaces the first if that is still waiting.
    std::optional<Screenshot> screenshot;

    // Binds the surface variant for this material (fog, texture, the frame's
    // shadows), giving it the pass's uniforms the first time in a pass, and
    // sets the material's own. texture overrides the material's texture.
    void useMaterial(const Material& m, bool fogged, GLuint texture = 0, bool flat = false) {
        const bool textured = texture != 0 || m.texture;
        // Emissive surfaces take variant 0, without fog, whatever the caller asks for, so they
        // keep their full colour at a distance.
        const int fog = fogged && m.kind != MaterialKind::Emissive ? fogModeValue() : 0;
        SurfaceProgram& p = shaders.surface(fog, textured, plan.shadows, flat, gradingInPlace);
        if (!p.id) return;
        if (p.id != currentProgram) {
            glUseProgram(p.id);
            currentProgram = p.id;
        }
        // Uniform values stay with their program object, so once per program and pass is enough:
        // twenty batches alternating between two programs cost two calls of passUniforms. It has
        // to follow glUseProgram, as glUniform writes to the bound program.
        if (p.passStamp != passStamp) {
            p.passStamp = passStamp;
            passUniforms(p);
        }
        // Set on every call, because many materials share one program and would otherwise see each
        // other's values.
        glUniform4fv(p.color, 1, &m.color[0]);
        glUniform3fv(p.emission, 1, &m.emission[0]);
        glUniform1i(p.shading, m.kind == MaterialKind::Lit ? 0 : 1);
        glUniform2fv(p.textureScale, 1, &m.textureScale[0]);
        glUniform1i(p.doubleSided, m.doubleSided ? 1 : 0);
        // Heat 0 to 1 maps to alpha 0.5 to 1: heat 0.5 gives 0.75, and even a cold surface gives
        // 0.5. That keeps it apart from the cleared alpha 0 of pixels no opaque surface reached.
        // The -1 lies outside the range and stands for no heat being written.
        glUniform1f(p.heatAlpha, writingHeat ? 0.5f + 0.5f * std::clamp(m.heat, 0.0f, 1.0f) : -1.0f);
        if (gradingInPlace) glUniform1f(p.heat, std::clamp(m.heat, 0.0f, 1.0f));
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture ? texture : resources->texture(m.texture));
        }
        // Set both ways each time, since the previous material or helper may have left culling in
        // either state.
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
    }

    // Needs p bound and currentPass set by beginPass. The light and shadow values come from the
    // plan, ambient and fog from RenderSettings.
    void passUniforms(const SurfaceProgram& p) {
        const CameraPass& pass = *currentPass;
        const glm::mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(p.lightDirection, 1, &plan.lightDirection[0]);
        glUniform3fv(p.lightColor, 1, &plan.lightColor[0]);
        glUniform3fv(p.ambient, 1, &RenderSettings::ambientLight()[0]);
        glUniform3fv(p.fogColor, 1, &RenderSettings::fogColor()[0]);
        // Densities pre-scaled for exp2: squared for the squared law. The
        // pass's fog scale stretches or shrinks every fog distance alike.
        // Fog switched off keeps the mode's programs with a fog that leaves
        // every colour whole (no density, an end past any distance), so that
        // switching it off compiles nothing new.
        const float k = pass.fogScale;
        // The factor 1.44269504 is 1/ln 2, which turns a power of e into a power of 2. Density
        // 0.02 with fog scale 0.5 gives 0.01, squared and scaled 0.000144; at distance 100 the
        // exponent is then 1.4427, and exp2(-1.4427) is about 0.37, the same as exp(-1).
        const bool on = RenderSettings::fog();
        const float density = on ? RenderSettings::fogDensity() * k : 0.0f;
        const float scaled = RenderSettings::fogMode() == FogMode::ExponentialSquared
                                 ? density * density * 1.44269504f
                                 : density * 1.44269504f;
        // Distances are divided by the scale where densities are multiplied by it: with scale 0.5,
        // a fog from 50 to 200 runs from 100 to 400 in true distance.
        const glm::vec3 fog = on ? glm::vec3(scaled, RenderSettings::fogStartDistance() / k,
                                             RenderSettings::fogEndDistance() / k)
                                 : glm::vec3(0.0f, -1.0f, std::numeric_limits<float>::max());
        glUniform3fv(p.fogParams, 1, &fog[0]);
        glUniform3fv(p.cameraPosition, 1, &pass.position[0]);
        glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        glUniform1f(p.shadowStrength, plan.shadowStrength);
        thermalUniforms(p.thermal);
    }

    // The grade of the pass being drawn, for a program grading in place.
    void thermalUniforms(const ThermalUniforms& t) {
        // The other variants leave their colours ungraded, so there is nothing to set for them.
        if (!gradingInPlace) return;
        const CameraPass& pass = *currentPass;
        const glm::vec4 grade(pass.tintColor, pass.tintStrength);
        glUniform4fv(t.grade, 1, &grade[0]);
        glUniform1i(t.scanOrigin, scanOrigin);
    }
    // Bottom row of the pass's viewport in its target, counted from the bottom as GL does.
    // drawPass sets it before any program of the pass receives its uniforms.
    int scanOrigin = 0;

    // Picks the shader variant from the mode alone, whether or not fog is switched on;
    // passUniforms handles the switch. The final 0 is reached only by a value outside the enum and
    // means no fog.
    static int fogModeValue() {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear:
                return 1;
            case FogMode::Exponential:
                return 2;
            case FogMode::ExponentialSquared:
                return 3;
        }
        return 0;
    }

    // Draws with whatever program and state the caller has set, which lets the shadow, opaque,
    // fogged and blended draws share it. The batch's instances must have been uploaded by render
    // beforehand.
    void drawBatch(const DrawBatch& b) {
        const Submesh sub = b.mesh->submesh(b.submesh);
        // An empty submesh leaves before anything is bound, and does not count as a draw call.
        if (sub.indexCount == 0) return;
        const GlMesh& g = resources->mesh(b.mesh);
        glBindVertexArray(g.vao);
        // The draw calls below take no first instance, so the batch's offset into the shared
        // instance arrays has to be applied here. The mesh's vertex array must already be bound,
        // because attribute bindings are recorded in it.
        resources->bindInstances(b.firstInstance);
        // A sequential mesh needs no index buffer: its firstIndex serves directly as the first
        // vertex.
        if (g.sequential) {
            glDrawArraysInstanced(GL_TRIANGLES, GLint(sub.firstIndex), GLsizei(sub.indexCount),
                                  GLsizei(b.instanceCount));
        } else {
            // With an element buffer bound, the pointer argument is read as a byte offset into
            // that buffer, hence the cast.
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), g.indexType,
                                    reinterpret_cast<void*>(g.indexOffset(sub.firstIndex)),
                                    GLsizei(b.instanceCount));
        }
        ++drawCalls;
        // The software renderer bins a frame on this thread and fills its
        // pixels on its own threads only once the frame is handed over: every
        // few thousand triangles it is handed what it has, so that both work
        // at once (and fewer binned triangles are held at a time).
        unflushedTriangles += std::size_t(sub.indexCount / 3) * b.instanceCount;
        // For example, batches of 3000 indices and 4 instances hold 4000 triangles each: the third
        // brings the count to 12000, which flushes and starts again from 0.
        if (unflushedTriangles >= kFlushTriangles) {
            glFlush();
            unflushedTriangles = 0;
        }
    }

    // Meshes whose arrays may live on the GPU alone go up as soon as a
    // renderer shows them (checked when the set of renderers changes), not
    // when first in view: their CPU copies are spared at once, and turning
    // round costs no uploads.
    std::size_t preloadedRenderers = SIZE_MAX;
    // The stored count starts at SIZE_MAX, a size no list reaches, so the first frame does walk
    // the renderers.
    void preload(const RenderWorld& world) {
        if (world.meshRenderers().size() == preloadedRenderers) return;
        preloadedRenderers = world.meshRenderers().size();
        const auto up = [&](const MeshPtr& mesh) {
            // The call is made for its side effect, the upload; the returned mesh is not needed
            // yet. Meshes without the flag are left until drawBatch asks for them.
            if (mesh && mesh->releaseAfterUpload && !mesh->indices.empty()) resources->mesh(mesh);
        };
        for (const MeshRenderer* r : world.meshRenderers()) {
            up(r->mesh());
            // Detail levels go up too, so that switching level while moving does not upload in the
            // middle of play.
            for (const MeshLod& lod : r->lods()) up(lod.mesh);
        }
    }

    // Draws the casters' depth as the light sees them. It runs after uploadInstances, whose
    // matrices drawBatch uses, and leaves the shadow target bound, so render binds the scene
    // target next.
    void shadowPass() {
        targets.bindShadow();
        const DepthProgram& depth = shaders.depth();
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.viewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Both sides cast, so open or single-sided meshes throw a shadow whichever way they face
        // the light.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on steep slopes. Without it, rounding
        // would make lit surfaces shadow themselves in stripes.
        glPolygonOffset(2.0f, 4.0f);
        for (const DrawBatch& b : plan.shadowCasters) drawBatch(b);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Has to run before the first useMaterial of a pass. The new stamp makes programs take this
    // pass's camera and fog, and the cleared program forces a fresh bind after whatever the
    // shadow, overlay or previous pass left bound.
    void beginPass(const CameraPass& pass) {
        currentPass = &pass;
        ++passStamp;
        currentProgram = 0;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, plan.shadows ? targets.shadowTexture() : 0);
        glActiveTexture(GL_TEXTURE0 + kRampUnit);
        glBindTexture(GL_TEXTURE_2D, targets.gradeRamp());
        glActiveTexture(GL_TEXTURE0);
    }

    // What the surface program would give these, the fog colour, without
    // their lighting.
    void drawFogged(const CameraPass& pass) {
        // Leaving early also avoids asking for a program that nothing would use.
        if (pass.fogged.empty()) return;
        const FogProgram& p = shaders.fogged(gradingInPlace);
        glUseProgram(p.id);
        // This program was bound without useMaterial, so the record of the bound one no longer
        // holds.
        currentProgram = 0;
        const glm::mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
        const glm::vec4 fog(glm::vec3(RenderSettings::fogColor()), 1.0f);
        glUniform4fv(p.color, 1, &fog[0]);
        thermalUniforms(p.thermal);
        for (const DrawBatch& b : pass.fogged) {
            if (b.material->doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            drawBatch(b);
        }
    }

    void drawSky(const CameraPass& pass) {
        const MaterialPtr& box = RenderSettings::skybox();
        const bool textured = box && box->texture;
        const SkyProgram& p = shaders.sky(textured, gradingInPlace);
        glUseProgram(p.id);
        thermalUniforms(p.thermal);
        const glm::mat4 inv = glm::inverse(pass.projection * pass.view);
        glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, &inv[0][0]);
        // The cast to mat3 drops the camera's translation, so the dome turns with the view but
        // stays centred on the camera and cannot be approached.
        const glm::mat4 turned = pass.projection * glm::mat4(glm::mat3(pass.view));
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &turned[0][0]);
        const SkyColors& sky = RenderSettings::activeSkyColors();
        glUniform3fv(p.top, 1, &sky.top[0]);
        glUniform3fv(p.horizon, 1, &sky.horizon[0]);
        glUniform3fv(p.bottom, 1, &sky.bottom[0]);
        // The lower limit keeps a zero or negative curve out of the shader.
        glUniform1f(p.curve, std::max(sky.curve, 0.01f));
        const glm::vec4 color = box ? box->color : glm::vec4(1.0f);
        glUniform4fv(p.color, 1, &color[0]);
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, resources->texture(box->texture));
        }
        glDisable(GL_CULL_FACE);
        // The depth clear leaves 1.0, the far plane, and GL_LESS would reject a sky lying exactly
        // there. As the opaque surfaces are already drawn, the sky fills only the pixels they left
        // open; it writes no depth itself.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // A textured sky is one full-screen triangle, while the plain gradient uses the dome's
        // geometry.
        if (textured) {
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            dome->draw();
        }
        ++drawCalls;
        // Back to what drawPass set up, since blended surfaces, particles and lines are still to
        // be tested against this depth.
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        currentProgram = 0;
    }

    // Turns each particle into a square facing the camera and sends all effects sharing a material
    // as one draw. It relies on drawPass having enabled blending and switched depth writes off.
    void drawParticles(const CameraPass& pass) {
        if (pass.particles.empty()) return;
        const glm::vec3 right = pass.camera->transform().right();
        const glm::vec3 up = pass.camera->transform().up();
        // Effects without a material share the null key and are drawn together as additive dots.
        std::map<const Material*, std::vector<const ParticleEffect*>> groups;
        for (const ParticleEffect* e : pass.particles) groups[e->material.get()].push_back(e);
        for (const auto& [material, effects] : groups) {
            scratch.clear();
            for (const ParticleEffect* e : effects) {
                for (const ParticleEffect::Particle& p : e->particles()) {
                    const float s = e->size(p) * 0.5f;
                    const glm::vec4 c = e->color(p);
                    const glm::vec3 r = right * s, u = up * s;
                    // The corners lie half a size from the centre: at the origin with size 2,
                    // right along x and up along y, a is (-1, -1, 0) and cc is (1, 1, 0). Texture
                    // v runs downwards, so the lower corners have v = 1. Triangles a-b-cc and
                    // a-cc-d make up the square.
                    const GlVertex a{p.position - r - u, {0, 0, -1}, c, {0, 1}};
                    const GlVertex b{p.position + r - u, {0, 0, -1}, c, {1, 1}};
                    const GlVertex cc{p.position + r + u, {0, 0, -1}, c, {1, 0}};
                    const GlVertex d{p.position - r + u, {0, 0, -1}, c, {0, 0}};
                    scratch.insert(scratch.end(), {a, b, cc, a, cc, d});
                }
            }
            // Untextured particles are soft round dots.
            if (material) {
                // A copy, so that the change to Unlit does not reach other users of the material.
                // The squares turn with the camera, and lighting them by their normal would mean
                // nothing.
                Material unlit = *material;
                if (unlit.kind == MaterialKind::Lit) unlit.kind = MaterialKind::Unlit;
                useMaterial(unlit, true, material->texture ? 0 : resources->dot());
                // An opaque material is blended as well, or the soft edge of the dot would show as
                // a solid square.
                setBlend(material->blend == BlendMode::Opaque ? BlendMode::Transparent : material->blend);
            } else {
                const Material dot("ParticleDefault", glm::vec4(1.0f), MaterialKind::Emissive);
                useMaterial(dot, false, resources->dot());
                setBlend(BlendMode::Additive);
            }
            // Has to come after useMaterial, which switches culling on for single-sided materials.
            glDisable(GL_CULL_FACE);
            resources->drawDynamic(scratch);
            ++drawCalls;
        }
    }

    // Gives each segment of a line a flat quad turned towards the camera, and sends the lines of
    // the pass in one draw.
    void drawLines(const CameraPass& pass) {
        if (pass.lines.empty()) return;
        scratch.clear();
        for (const LineRenderer* l : pass.lines) {
            const std::vector<glm::vec3> pts = l->worldPoints();
            const float half = l->width() * 0.5f;
            // Written as i + 1 < size so that a line with no points or one yields no segment; size
            // - 1 would wrap round at zero.
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                const glm::vec3 d = pts[i + 1] - pts[i];
                const glm::vec3 toCamera = pass.position - (pts[i] + pts[i + 1]) * 0.5f;
                glm::vec3 side = glm::cross(d, toCamera);
                const float len = glm::length(side);
                // The cross product vanishes when two points coincide or the segment points
                // straight at the camera. Such a segment has no visible width, and dividing by its
                // length would spoil the vertices.
                if (len < 1e-9f) continue;
                // Makes side half the width long: width 0.1 and a cross product of length 4 give a
                // factor of 0.0125 and a side of 0.05, so the quad is 0.1 across.
                side *= half / len;
                const glm::vec4 c = l->color();
                const GlVertex a{pts[i] - side, {0, 1, 0}, c, {0, 0}};
                const GlVertex b{pts[i] + side, {0, 1, 0}, c, {0, 1}};
                const GlVertex e{pts[i + 1] + side, {0, 1, 0}, c, {1, 1}};
                const GlVertex f{pts[i + 1] - side, {0, 1, 0}, c, {1, 0}};
                scratch.insert(scratch.end(), {a, b, e, a, e, f});
            }
        }
        // White, so that the vertex colours come through unchanged, and double-sided, so that the
        // quads' winding does not matter.
        Material line("Line", glm::vec4(1.0f), MaterialKind::Unlit);
        line.doubleSided = true;
        useMaterial(line, true);
        setBlend(BlendMode::Transparent);
        resources->drawDynamic(scratch);
        ++drawCalls;
    }

    // Covers the viewport with one blended triangle, cut to the seen part by the scissor drawPass
    // left on. The target's alpha is kept in both modes.
    void drawTint(const CameraPass& pass) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        const TintProgram& tint = shaders.tint();
        glUseProgram(tint.id);
        glm::vec4 c;
        if (pass.tintMode == TintMode::Multiply) {
            // Strength fades the factor towards white: a tint channel of 0.2 at strength 0.5
            // becomes 0.6, and a target value of 0.5 becomes 0.3. Strength 0 leaves the picture as
            // it was.
            c = glm::vec4(glm::mix(glm::vec3(1.0f), pass.tintColor, pass.tintStrength), 1.0f);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        } else {
            // Here strength is the blend alpha: at 0.25 the result is a quarter tint colour and
            // three quarters picture.
            c = glm::vec4(pass.tintColor, pass.tintStrength);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        }
        glUniform4fv(tint.color, 1, &c[0]);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glEnable(GL_DEPTH_TEST);
        currentProgram = 0;
    }

    // The picture a thermal pass drew in the grade target, graded into the
    // bound target's viewport.
    void drawGrade(const CameraPass& pass, const glm::ivec2& origin) {
        // The caller must have bound the final target again by now, because sampling the grade
        // texture while it is being drawn into is undefined in GL.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        const GradeProgram& grade = shaders.grade();
        glUseProgram(grade.id);
        const glm::vec4 c(pass.tintColor, pass.tintStrength);
        glUniform4fv(grade.thermal.grade, 1, &c[0]);
        glUniform1i(grade.thermal.scanOrigin, 0);
        // The grade picture starts at (0, 0) but its viewport in the target starts at origin, so
        // the shader needs the offset between the two.
        glUniform2i(grade.origin, origin.x, origin.y);
        glActiveTexture(GL_TEXTURE0 + kRampUnit);
        glBindTexture(GL_TEXTURE_2D, targets.gradeRamp());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets.gradeTexture());
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glEnable(GL_DEPTH_TEST);
        currentProgram = 0;
    }

    // A thermal pass draws into the grade target, with the sky and whatever
    // it keeps from the target (DepthOnly, Nothing) counted as cold, then is
    // graded into its viewport; any other pass draws straight into it.
    void drawPass(const CameraPass& pass, int targetHeight) {
        const glm::ivec4 v = pass.viewport;
        // Turns the top-left origin of the plan into GL's bottom-left one: in a target 720 high, a
        // viewport at y 100 with height 200 starts at 720 - 100 - 200 = 420.
        const glm::ivec4 inTarget(v.x, targetHeight - v.y - v.w, v.z, v.w);
        glm::ivec4 area = inTarget;
        GLint target = 0;
        // A thermal pass that clears to the sky covers its whole viewport and
        // grades what it draws as it draws it; any other one keeps the heat
        // of its opaque surfaces and is graded afterwards.
        const bool thermal = pass.tinted && pass.tintMode == TintMode::Thermal;
        // Selects the program variants, so it has to be settled before anything of the pass is
        // drawn.
        gradingInPlace = thermal && pass.clear == CameraClear::Sky;
        scanOrigin = inTarget.y;
        bool graded = thermal && !gradingInPlace;
        if (graded) {
            // Remembered because bindGrade changes the binding; the graded picture goes back to
            // this target at the end.
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
            // If the grade target cannot be bound, graded turns false and the pass is drawn
            // straight into its viewport, without grade or tint.
            graded = targets.bindGrade(v.z, v.w);
            gradeUsed |= graded;
            if (graded) area = {0, 0, v.z, v.w};
            // These passes draw over what is already there, so the target's picture is copied in
            // first, pixel for pixel. This happens before the scissor is enabled, since a blit is
            // cut by the scissor too.
            if (graded && (pass.clear == CameraClear::DepthOnly || pass.clear == CameraClear::Nothing)) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
                glBlitFramebuffer(inTarget.x, inTarget.y, inTarget.x + v.z, inTarget.y + v.w, 0, 0, v.z, v.w,
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
        }
        glViewport(area.x, area.y, area.z, area.w);
        glEnable(GL_SCISSOR_TEST);
        // Only the seen part of the viewport is cleared and drawn.
        const glm::ivec2 seenOffset(pass.seen.x - v.x, (v.y + v.w) - (pass.seen.y + pass.seen.w));
        // glClear ignores the viewport and obeys the scissor, so this is what confines the clears.
        // The offset counts from the bottom: a viewport of y 100 and height 200 whose seen part
        // has y 150 and height 100 gives 300 - 250 = 50.
        glScissor(area.x + seenOffset.x, area.y + seenOffset.y, pass.seen.z, pass.seen.w);
        // A depth clear obeys the depth mask and would do nothing with writes switched off.
        glDepthMask(GL_TRUE);
        if (graded) {
            // Alpha 0 until an opaque surface writes its heat.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            // The mask limits the colour clear to alpha, so the picture copied in above survives.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        switch (pass.clear) {
            case CameraClear::Sky:
            case CameraClear::DepthOnly:
                // Colour is left alone: the sky covers it later, and DepthOnly keeps what earlier
                // passes drew.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                // Under a grade the background gets alpha 0, so it counts as cold like the sky;
                // otherwise it is opaque.
                glClearColor(pass.background.r, pass.background.g, pass.background.b, graded ? 0.0f : 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // Front faces wind clockwise here, the opposite of GL's default.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        beginPass(pass);
        // Read by useMaterial, and therefore limited to the opaque loop.
        writingHeat = graded;
        for (const DrawBatch& b : pass.opaque) {
            useMaterial(*b.material, true, 0, b.mesh->flatShaded);
            drawBatch(b);
        }
        writingHeat = false;
        // Locks alpha from here on, so that fogged surfaces, blending, particles and lines cannot
        // overwrite the heat of the surfaces behind them.
        if (graded) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        drawFogged(pass);
        if (pass.clear == CameraClear::Sky) drawSky(pass);

        glEnable(GL_BLEND);
        // Blended surfaces are still tested against the opaque depth but write none, so one does
        // not hide another behind it; the batches' far-to-near order does the rest.
        glDepthMask(GL_FALSE);
        for (const DrawBatch& b : pass.blended) {
            useMaterial(*b.material, true, 0, b.mesh->flatShaded);
            setBlend(b.material->blend);
            drawBatch(b);
        }
        drawParticles(pass);
        drawLines(pass);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // The alpha lock has to end before the grade is drawn and before the next pass clears.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (graded) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(inTarget.x, inTarget.y, inTarget.z, inTarget.w);
            // The same seen part as before, now measured from the viewport's place in the target
            // instead of from the grade target's corner.
            glScissor(inTarget.x + seenOffset.x, inTarget.y + seenOffset.y, pass.seen.z, pass.seen.w);
            drawGrade(pass, {inTarget.x, inTarget.y});
        } else if (pass.tinted && !thermal) {
            drawTint(pass);
        }
        gradingInPlace = false;
        // Left off for the next pass, whose copy into the grade target must not be cut by this
        // pass's rectangle.
        glDisable(GL_SCISSOR_TEST);
    }

    // Copies the finished back buffer into an image with its top row first. It has to run before
    // the swap, after which the back buffer's contents are undefined.
    Image readBack() const {
        Image img;
        img.width = drawWidth;
        img.height = drawHeight;
        img.rgba.resize(std::size_t(drawWidth) * std::size_t(drawHeight) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> raw(img.rgba.size());
        glReadPixels(0, 0, drawWidth, drawHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const std::size_t row = std::size_t(drawWidth) * 4;
        // GL delivers the bottom row first: with a height of 3, image row 0 comes from raw row 2.
        for (int y = 0; y < drawHeight; ++y) {
            std::copy_n(raw.data() + std::size_t(drawHeight - 1 - y) * row, row,
                        img.rgba.data() + std::size_t(y) * row);
        }
        // The alpha left by blending means nothing in a picture, so every pixel is made opaque.
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        return img;
    }
};

// Needs a current GL context. On failure it logs and returns with ok false, leaving an object
// whose render and present do no drawing instead of throwing.
GlRenderer::GlRenderer(int drawableWidth, int drawableHeight) : impl_(std::make_unique<Impl>()) {
    impl_->drawWidth = std::max(drawableWidth, 1);
    impl_->drawHeight = std::max(drawableHeight, 1);
    // epoxy reports version 3.3 as 33. The test short-circuits, so shaders are not compiled on a
    // context that is too old.
    if (epoxy_gl_version() < 33 || !impl_->shaders.build()) {
        Log::error("Renderer unavailable: OpenGL 3.3 core is needed (" + describe() + ")");
        return;
    }
    impl_->resources = std::make_unique<GlResources>();
    impl_->dome = std::make_unique<GlSkyDome>();
    glGenVertexArrays(1, &impl_->emptyVao);
    impl_->overlay = std::make_unique<GlOverlayPass>();
    impl_->ok = true;
}

GlRenderer::~GlRenderer() { releaseGl(); }

// May be called more than once: the first call clears ok, and later ones, the destructor's
// included, return at once. The GL context must still be current when it does its work.
void GlRenderer::releaseGl() {
    if (!impl_->ok) return;
    impl_->ok = false;
    impl_->targets.release();
    impl_->resources.reset();
    impl_->dome.reset();
    glDeleteVertexArrays(1, &impl_->emptyVao);
    impl_->overlay.reset();
    impl_->shaders.release();
}

// glGetString gives null when it fails, and building a string from null is undefined, hence the
// fallbacks.
std::string GlRenderer::describe() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "no GL") + ", " + (renderer ? renderer : "unknown renderer");
}

// Sizes below 1, as from a minimised window, are raised to 1 so that no target or image is empty.
// Targets follow at the next render.
void GlRenderer::setDrawableSize(int width, int height) {
    impl_->drawWidth = std::max(width, 1);
    impl_->drawHeight = std::max(height, 1);
}

void GlRenderer::render(Engine& engine) {
    // Counted even without a working renderer; the collection interval and the error message use
    // this number.
    ++stats_.frames;
    Impl& im = *impl_;
    if (!im.ok) return;
    im.drawCalls = 0;
    im.unflushedTriangles = 0;  // the last frame's swap handed over the rest
    const QualitySettings::Level& q = QualitySettings::current();
    // The 3D scene may be smaller than the drawable: 1280 at scale 0.75 renders 960 wide. The
    // lower limit of 1 guards against a tiny scale.
    const int w = std::max(1, static_cast<int>(std::lround(float(im.drawWidth) * q.resolutionScale)));
    const int h = std::max(1, static_cast<int>(std::lround(float(im.drawHeight) * q.resolutionScale)));
    const RenderWorld& world = engine.systemOrAdd<RenderWorld>();
    im.preload(world);
    FramePlan::build(world, w, h, q.shadows, im.plan);
    // Before the shadow pass, because the casters and the camera passes draw from the same
    // instance arrays.
    im.resources->uploadInstances(im.plan.instances, im.plan.tints);
    if (im.plan.shadows) im.shadowPass();

    im.targets.bindScene(w, h, q.msaaSamples, im.drawWidth, im.drawHeight);
    glViewport(0, 0, w, h);
    // A clear obeys the scissor and the depth mask, so both are reset first. The whole target goes
    // black, which is what shows where no camera draws.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraPass& pass : im.plan.passes) im.drawPass(pass, h);
    im.targets.resolve(im.drawWidth, im.drawHeight);
    // Unbound so that later buffer bindings cannot alter the vertex array of the mesh drawn last.
    glBindVertexArray(0);

    // Housekeeping is spread out to one frame in 120, about every two seconds at 60 frames a
    // second.
    if (stats_.frames % 120 == 0) {
        im.resources->collect();
        // Out of thermal vision the grade target is dead weight. What the
        // frames freed (a kill-cam's passes, programs compiled for a new
        // look, the copies just collected) goes back to the system: the
        // allocator would keep it in holes of its heap.
        if (!im.gradeUsed) im.targets.releaseGrade();
        im.gradeUsed = false;
        FreeMemory::returnToSystem();
    }
    // Drawing figures of the plan; stats_.drawCalls waits for present, which still adds the
    // overlay's.
    stats_.visibleRenderers = im.plan.visibleRenderers;
    stats_.triangles = im.plan.triangles;
    stats_.cameras = im.plan.passes.size();
}

void GlRenderer::sceneUnloaded(Engine&) {
    // The last frame's plan still holds the old scene's meshes.
    impl_->plan.passes.clear();
    impl_->plan.shadowCasters.clear();
    // Only after the plan has let go of its batches can their meshes be found unused. The check
    // covers a renderer whose construction failed.
    if (impl_->resources) impl_->resources->collect();
}

std::size_t GlRenderer::gpuMeshes() const { return impl_->resources ? impl_->resources->meshCount() : 0; }

// Finishes the frame begun by render. The overlay is drawn at drawable size, so it stays sharp
// when the scene resolution is scaled down.
void GlRenderer::present(Engine& engine) {
    Impl& im = *impl_;
    if (!im.ok) return;
    if (Overlay2D* overlay = engine.system<Overlay2D>()) {
        im.drawCalls +=
            im.overlay->draw(*overlay, *im.resources, im.shaders.overlay(), im.drawWidth, im.drawHeight);
    }
    stats_.drawCalls = im.drawCalls;
    im.shaders.releaseCompiler();
    if (!im.errorReported) {
        if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
            im.errorReported = true;
            Log::error("OpenGL error " + std::to_string(err) + " in frame " + std::to_string(stats_.frames));
        }
    }
    // Compared with >=, so a frame number already past is served at the next present instead of
    // being missed.
    const bool shotDue = im.screenshot && Time::frameCount() >= im.screenshot->frame;
    // Taken after the overlay, which therefore appears in the picture. Reading pixels makes the
    // CPU wait for the GPU, so it is done only on demand.
    if (capture_ || shotDue) lastFrame_ = im.readBack();
    if (shotDue) {
        // Copied before the reset, as the path and quit flag are still needed afterwards.
        const Impl::Screenshot shot = *im.screenshot;
        im.screenshot.reset();
        const bool written = lastFrame_.writePng(shot.path);
        screenshotState_ = written ? ScreenshotState::Written : ScreenshotState::Failed;
        if (written) Log::info("Screenshot written: " + shot.path.string());
        // Quits even if writing failed, so that an unattended run ends; screenshotState_ tells the
        // two outcomes apart.
        if (shot.quitAfter) engine.quit();
    }
}

// Only queues the request: true means it was accepted, and present later sets the state to Written
// or Failed. Without a renderer it returns false and leaves the state untouched.
bool GlRenderer::requestScreenshot(const std::filesystem::path& path, std::uint64_t frame, bool quitAfter) {
    if (!impl_->ok) {
        Log::error("Screenshot not taken, no renderer: " + path.string());
        return false;
    }
    impl_->screenshot = Impl::Screenshot{path, frame, quitAfter};
    screenshotState_ = ScreenshotState::Pending;
    return true;
}

}  // namespace platform::render
