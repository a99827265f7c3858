#pragma once

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace platform::render {

class GlResources;
class Overlay2D;
struct OverlayProgram;

// Draws the Overlay2D triangles over the whole window, batch by batch with
// their textures and clips. Make and use it with the context current.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    // The draw calls issued.
    std::size_t draw(const Overlay2D& overlay, GlResources& resources, const OverlayProgram& program,
                     int drawWidth, int drawHeight);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<Vertex> scratch_;
};

}  // namespace platform::render
