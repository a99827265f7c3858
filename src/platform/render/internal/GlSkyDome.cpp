/*
 * Turns a table of ring elevations into a closed sphere of unit directions, uploaded once by the
 * constructor and never changed afterwards. Neighbouring rings are joined by quads of two
 * triangles, stored unindexed, so 17 rings and 32 segments give 16 * 32 * 6 = 3072 vertices. The
 * vertex array remembers the buffer and its layout, which is why drawing needs only that one
 * binding.
 */
#include "platform/render/internal/GlSkyDome.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace platform::render {
namespace {

constexpr int kSegments = 32;
// Elevations of the rings in degrees, pole to pole.
constexpr float kRings[] = {-90, -60, -35, -20, -10, -5, -2.5f, -1, 0, 1, 2.5f, 5, 10, 20, 35, 60, 90};

// Y is up and segment 0 faces +Z: elevation 0 with segment 8 of 32 is a quarter turn, giving (1,
// 0, 0).
glm::vec3 direction(float elevation, int segment) {
    const float e = glm::radians(elevation);
    const float a = glm::two_pi<float>() * float(segment) / float(kSegments);
    return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

}  // namespace

GlSkyDome::GlSkyDome() {
    std::vector<glm::vec3> v;
    constexpr int rings = static_cast<int>(sizeof kRings / sizeof kRings[0]);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec3 a = direction(kRings[r], s), b = direction(kRings[r], s + 1);
            const glm::vec3 c = direction(kRings[r + 1], s), d = direction(kRings[r + 1], s + 1);
            // Both triangles share the diagonal a-d. At a pole two corners of the quad meet, so
            // one of its triangles shrinks to nothing.
            v.insert(v.end(), {a, b, d, a, d, c});
        }
    }
    vertices_ = static_cast<GLsizei>(v.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(glm::vec3)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

GlSkyDome::~GlSkyDome() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void GlSkyDome::draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, vertices_);
}

}  // namespace platform::render
