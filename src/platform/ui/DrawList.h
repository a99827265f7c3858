#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace platform::ui {

class Sprite;

// Coloured, textured triangles in logical screen pixels, in draw order,
// grouped into batches that share one texture. A batch without a sprite is
// drawn with plain white. Vertices of a batch are consecutive; every three
// form a triangle.
class DrawList {
public:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        std::shared_ptr<const Sprite> texture;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
    };

    void clear();
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                     const std::shared_ptr<const Sprite>& texture = nullptr);
    // uv covers (0,0) top-left to (1,1) bottom-right unless given.
    void addQuad(const Rect& rect, glm::vec4 color, const std::shared_ptr<const Sprite>& texture = nullptr,
                 glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});

    // Appends every triangle of other, after this list's own.
    void append(const DrawList& other);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return vertices_.empty(); }
    // Sum of the areas of every triangle, for tests of fills and layouts.
    float coveredArea() const;
    // Bounding box of every vertex (empty rect when there are none).
    Rect bounds() const;

private:
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace platform::ui
