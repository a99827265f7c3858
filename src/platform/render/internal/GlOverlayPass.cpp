/*
 * Draws the overlay's triangles into the window's framebuffer from a single upload, with one draw
 * call per non-empty batch. The constructor records the vertex layout in a VAO once; draw() then
 * copies the vertices, sets viewport and blending, and walks the batches in their order, so later
 * ones land on top. It ends with the depth test on and blending and scissor off, while face
 * culling stays off.
 */
#include "platform/render/internal/GlOverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Screen.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/internal/GlResources.h"
#include "platform/render/internal/GlShaders.h"

namespace platform::render {

GlOverlayPass::GlOverlayPass() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

std::size_t GlOverlayPass::draw(const Overlay2D& overlay, GlResources& resources,
                                const OverlayProgram& program, int drawWidth, int drawHeight) {
    // Comes before the early return, so textures the overlay dropped are freed even when there is
    // nothing to draw.
    resources.collectOverlay(overlay);
    if (overlay.vertices().empty()) return 0;
    scratch_.clear();
    // The order is kept because a batch finds its triangles by firstVertex in this one buffer.
    for (const Overlay2D::Vertex& v : overlay.vertices()) scratch_.push_back({v.position, v.uv, v.color});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawWidth, drawHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.id);
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glUniform2fv(program.screen, 1, &screen[0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(Vertex)), scratch_.data(),
                 GL_STREAM_DRAW);
    const float sx = float(drawWidth) / screen.x, sy = float(drawHeight) / screen.y;
    glActiveTexture(GL_TEXTURE0);
    std::size_t draws = 0;
    for (const Overlay2D::Batch& b : overlay.batches()) {
        if (b.vertexCount == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const int x = int(std::floor(b.clip.x * sx)), w = std::max(0, int(std::ceil(b.clip.z * sx)));
            const int h = std::max(0, int(std::ceil(b.clip.w * sy)));
            // Clips are measured from the top, the scissor box from the bottom: with drawHeight
            // 600, sy 1, clip y 100 and height 50, y = 600 - 100 - 50 = 450.
            const int y = drawHeight - int(std::floor(b.clip.y * sy)) - h;
            glScissor(x, y, w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, resources.overlayTexture(b.texture, overlay.texture(b.texture)));
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++draws;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return draws;
}

}  // namespace platform::render
