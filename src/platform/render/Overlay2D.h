#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/render/PixelFormat.h"

namespace platform::render {

// 2D drawing over the 3D picture (widgets, text, images), filled anew every
// frame by the UI and drawn by the renderer after every camera, in the order
// the triangles were added, with alpha blending and no depth test.
//
// Get it with engine.systemOrAdd<Overlay2D>(). Its triangle list is emptied
// at the start of every frame (beginFrame); add this frame's triangles after
// that and before the renderer presents: in GUI hooks (onGui), or in a
// system's render. The null renderer ignores it, so headless runs may fill
// it just the same.
//
// Coordinates are logical screen pixels (platform::Screen: origin top-left, y
// down); the renderer scales them to the drawable size on high-DPI screens.
// Colours are straight-alpha RGBA 0..1 and multiply the texture.
//
// Textures live in a registry by id until released: RGBA8 pixels with
// straight alpha, or Alpha8 (one byte a pixel: white with that alpha, so the
// vertex colour gives the colour), row 0 at the top. The registry holds the
// pixel buffer it is given, shared with its owner and not copied; nobody
// writes it after. Id 0 (kWhite) is a built-in 1x1 opaque white texture, for
// plain fills. Replacing a texture's pixels bumps its version, and the
// renderer uploads it again before the next draw. A triangle that names an
// unknown id is drawn with kWhite.
class Overlay2D : public EngineSystem {
public:
    using TextureId = std::uint32_t;
    static constexpr TextureId kWhite = 0;

    struct Vertex {
        glm::vec2 position{0.0f};  // logical pixels
        glm::vec2 uv{0.0f};        // 0..1 over the texture, (0, 0) top-left
        glm::vec4 color{1.0f};
    };
    struct TextureData {
        int width = 1;
        int height = 1;
        PixelFormat format = PixelFormat::Rgba8;
        PixelBuffer pixels;  // width * height * bytesPerPixel(format) bytes, never null
        std::uint64_t version = 1;
        bool smooth = true;  // linear (true) or nearest filtering
    };
    // A run of consecutive triangles sharing a texture and a clip rectangle;
    // the renderer issues one draw per batch.
    struct Batch {
        TextureId texture = kWhite;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        bool clipped = false;
        glm::vec4 clip{0.0f};  // x, y, width, height in logical pixels
    };

    // Texture registry. A buffer of another size than width * height *
    // bytesPerPixel(format) is copied, padded with transparent black or cut;
    // sizes below 1 become 1.
    TextureId createTexture(int width, int height, PixelFormat format, PixelBuffer pixels,
                            bool smooth = true);
    TextureId createTexture(int width, int height, std::vector<std::uint8_t> rgba, bool smooth = true);
    // False for kWhite and unknown ids.
    [[nodiscard]] bool updateTexture(TextureId id, int width, int height, PixelFormat format,
                                     PixelBuffer pixels);
    [[nodiscard]] bool updateTexture(TextureId id, int width, int height, std::vector<std::uint8_t> rgba);
    void releaseTexture(TextureId id);
    const TextureData* texture(TextureId id) const;
    const std::map<TextureId, TextureData>& textures() const { return textures_; }

    // Triangles of this frame. Each call appends to the current batch when
    // texture and clip match, else starts a new one.
    void addTriangle(TextureId texture, const Vertex& a, const Vertex& b, const Vertex& c);
    // An axis-aligned rectangle (x, y, width, height) with uv rectangle
    // (u0, v0, u1, v1) and one colour.
    void addQuad(TextureId texture, const glm::vec4& rect, const glm::vec4& uvRect, const glm::vec4& color);
    void addRect(const glm::vec4& rect, const glm::vec4& color) {
        addQuad(kWhite, rect, {0.0f, 0.0f, 1.0f, 1.0f}, color);
    }
    // Triangles added after this are cut to rect (logical pixels) until clearClip().
    void setClip(const glm::vec4& rect);
    void clearClip();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    // Empties the triangle list (textures stay).
    void clear();

    void beginFrame(Engine&) override { clear(); }

private:
    Batch& batchFor(TextureId texture);

    std::map<TextureId, TextureData> textures_;
    TextureId nextId_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    bool clipping_ = false;
    glm::vec4 clip_{0.0f};
};

}  // namespace platform::render
