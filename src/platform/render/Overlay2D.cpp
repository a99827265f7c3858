/*
 * Collects 2D triangles into one vertex list, cut into batches that share a texture and clip
 * state, and keeps the textures they refer to by id. Each shape added goes through batchFor, which
 * continues the last batch or opens a new one. The clip set at that moment applies to what is
 * added after it. clear empties the geometry but leaves the textures.
 */
#include "platform/render/Overlay2D.h"

#include <algorithm>
#include <memory>

namespace platform::render {

namespace {

// The texture's size and format with its pixels, copied only when their size is wrong.
Overlay2D::TextureData shaped(int width, int height, PixelFormat format, PixelBuffer pixels) {
    Overlay2D::TextureData t;
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.format = format;
    const std::size_t bytes = std::size_t(t.width) * std::size_t(t.height) * bytesPerPixel(format);
    // Pixels of the right size are shared without a copy. Otherwise a copy is cut or filled up
    // with zeros, so the buffer always matches the stored size: a 2x2 Rgba8 texture given 12 bytes
    // gets 4 zero bytes at the end.
    if (!pixels || pixels->size() != bytes) {
        auto fitted = pixels ? std::make_shared<std::vector<std::uint8_t>>(*pixels)
                             : std::make_shared<std::vector<std::uint8_t>>();
        fitted->resize(bytes, 0);
        pixels = std::move(fitted);
    }
    t.pixels = std::move(pixels);
    return t;
}

PixelBuffer shared(std::vector<std::uint8_t> rgba) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
}

}  // namespace

Overlay2D::TextureId Overlay2D::createTexture(int width, int height, PixelFormat format, PixelBuffer pixels,
                                              bool smooth) {
    TextureData t = shaped(width, height, format, std::move(pixels));
    t.smooth = smooth;
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(t));
    return id;
}

Overlay2D::TextureId Overlay2D::createTexture(int width, int height, std::vector<std::uint8_t> rgba,
                                              bool smooth) {
    return createTexture(width, height, PixelFormat::Rgba8, shared(std::move(rgba)), smooth);
}

bool Overlay2D::updateTexture(TextureId id, int width, int height, PixelFormat format, PixelBuffer pixels) {
    auto it = textures_.find(id);
    // The white texture cannot be replaced through this call.
    if (id == kWhite || it == textures_.end()) return false;
    TextureData& t = it->second;
    TextureData next = shaped(width, height, format, std::move(pixels));
    next.smooth = t.smooth;
    // shaped starts from fresh data, so smoothing is carried over and the version counts on from
    // the old one; a reader can tell by it that the pixels were replaced.
    next.version = t.version + 1;
    t = std::move(next);
    return true;
}

bool Overlay2D::updateTexture(TextureId id, int width, int height, std::vector<std::uint8_t> rgba) {
    return updateTexture(id, width, height, PixelFormat::Rgba8, shared(std::move(rgba)));
}

void Overlay2D::releaseTexture(TextureId id) { textures_.erase(id); }

const Overlay2D::TextureData* Overlay2D::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

Overlay2D::Batch& Overlay2D::batchFor(TextureId texture) {
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Only the last batch may be continued, which keeps the order of adding: textures A, B, A
        // make three batches. The rectangles matter only while clipping is on.
        if (last.texture == texture && last.clipped == clipping_ && (!clipping_ || last.clip == clip_))
            return last;
    }
    Batch b;
    b.texture = texture;
    b.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    b.clipped = clipping_;
    b.clip = clip_;
    batches_.push_back(b);
    return batches_.back();
}

void Overlay2D::addTriangle(TextureId texture, const Vertex& a, const Vertex& b, const Vertex& c) {
    // The batch has to be found before the vertices go in, because a new one takes the current
    // vertex count as its start.
    Batch& batch = batchFor(texture);
    vertices_.insert(vertices_.end(), {a, b, c});
    batch.vertexCount += 3;
}

// r is a corner with width and height, while uv holds two opposite corners. A rect of (10, 20, 30,
// 40) reaches to (40, 60).
void Overlay2D::addQuad(TextureId texture, const glm::vec4& r, const glm::vec4& uv, const glm::vec4& color) {
    const Vertex tl{{r.x, r.y}, {uv.x, uv.y}, color};
    const Vertex tr{{r.x + r.z, r.y}, {uv.z, uv.y}, color};
    const Vertex bl{{r.x, r.y + r.w}, {uv.x, uv.w}, color};
    const Vertex br{{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, color};
    Batch& batch = batchFor(texture);
    vertices_.insert(vertices_.end(), {tl, bl, tr, tr, bl, br});
    batch.vertexCount += 6;
}

void Overlay2D::setClip(const glm::vec4& rect) {
    clipping_ = true;
    clip_ = rect;
}

void Overlay2D::clearClip() {
    clipping_ = false;
    clip_ = glm::vec4(0.0f);
}

void Overlay2D::clear() {
    vertices_.clear();
    batches_.clear();
    // Clipping is switched off too, so that a clip left set does not carry over into the next
    // round of shapes.
    clearClip();
}

}  // namespace platform::render
