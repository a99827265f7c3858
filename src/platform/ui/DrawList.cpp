/*
 * Collects triangles as a flat vertex array plus a list of batches, each a run of consecutive
 * vertices drawn with one texture. Quads and appended lists all go through addTriangle, the one
 * place that adds to both arrays, so batch ranges and vertices stay in step. The two measuring
 * methods read the vertices alone and ignore the batches.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Sprite.h"

namespace platform::ui {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

void DrawList::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                           const std::shared_ptr<const Sprite>& texture) {
    // Only the last batch can grow, since a batch's vertices must stay consecutive: triangles with
    // textures A, A, B, A give three batches of 6, 3 and 3 vertices.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back(Batch{texture, static_cast<std::uint32_t>(vertices_.size()), 0});
    }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().vertexCount += 3;
}

void DrawList::addQuad(const Rect& rect, glm::vec4 color, const std::shared_ptr<const Sprite>& texture,
                       glm::vec2 uvMin, glm::vec2 uvMax) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    const Vertex tl{{rect.x, rect.y}, uvMin, color};
    const Vertex tr{{rect.xMax(), rect.y}, {uvMax.x, uvMin.y}, color};
    const Vertex br{{rect.xMax(), rect.yMax()}, uvMax, color};
    const Vertex bl{{rect.x, rect.yMax()}, {uvMin.x, uvMax.y}, color};
    addTriangle(tl, tr, br, texture);
    addTriangle(tl, br, bl, texture);
}

void DrawList::append(const DrawList& other) {
    for (const Batch& b : other.batches_) {
        for (std::uint32_t i = b.firstVertex; i + 2 < b.firstVertex + b.vertexCount; i += 3) {
            addTriangle(other.vertices_[i], other.vertices_[i + 1], other.vertices_[i + 2], b.texture);
        }
    }
}

float DrawList::coveredArea() const {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const glm::vec2 a = vertices_[i].position;
        const glm::vec2 b = vertices_[i + 1].position;
        const glm::vec2 c = vertices_[i + 2].position;
        // Half the absolute cross product of two edges, so winding does not matter and overlapping
        // triangles are counted twice. A 4 by 2 quad gives 4 + 4 = 8.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Rect DrawList::bounds() const {
    if (vertices_.empty()) return {};
    glm::vec2 lo = vertices_.front().position;
    glm::vec2 hi = lo;
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform::ui
