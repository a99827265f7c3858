#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/Texture.h"

namespace platform::render {

// Interleaved vertex of every 3D draw: position, normal, colour, uv.
struct GlVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

// A mesh's vertex as uploaded: normal as signed 10-bit parts, colour as
// 8-bit and uv as 16-bit parts (meshes whose colours and uvs stay within
// 0..1; others keep GlVertex).
struct GlPackedVertex {
    glm::vec3 position;
    std::uint32_t normal;
    std::uint8_t color[4];
    std::uint16_t uv[2];
};

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    std::uint64_t version = 0;
    // Indices 0, 1, 2... (faceted meshes): drawn as arrays, no index buffer.
    bool sequential = false;
    // GL_UNSIGNED_SHORT for a mesh whose indices all fit 16 bits, else GL_UNSIGNED_INT.
    GLenum indexType = GL_UNSIGNED_INT;
    // Bytes from the index buffer's start to index `first`.
    std::size_t indexOffset(std::uint32_t first) const {
        return std::size_t(first) * (indexType == GL_UNSIGNED_SHORT ? 2 : 4);
    }
    std::weak_ptr<const Mesh> owner;
};

// GPU copies of meshes and textures, uploaded on first use and again when
// their version moves; copies whose CPU object is gone are freed by collect().
class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // The mesh's VAO, with attributes 0-3 bound; attributes 4-7 (the model
    // matrix per instance) and 8 (the tint per instance) read from the
    // instance buffers at the offset given to bindInstances.
    const GlMesh& mesh(const MeshPtr& mesh);
    // One tint per matrix.
    void uploadInstances(const std::vector<glm::mat4>& matrices, const std::vector<glm::vec4>& tints);
    // Points attributes 4-8 of the bound VAO at instance `first`.
    void bindInstances(std::uint32_t first);

    GLuint texture(const TexturePtr& texture);
    GLuint overlayTexture(Overlay2D::TextureId id, const Overlay2D::TextureData* data);
    GLuint white() const { return white_; }
    // A soft round dot for particles without a textured material.
    GLuint dot() const { return dot_; }

    // Streams vertices into the dynamic VAO (attributes 0-3; 4-7 constant
    // identity, 8 constant white).
    void drawDynamic(const std::vector<GlVertex>& vertices);

    void collect();
    // GPU copies of meshes held now.
    std::size_t meshCount() const { return meshes_.size(); }
    // Frees copies of overlay textures the overlay no longer has.
    void collectOverlay(const Overlay2D& overlay);

private:
    struct GlTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const Texture> owner;
    };
    struct GlOverlayTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };

    std::unordered_map<std::uint64_t, GlMesh> meshes_;
    std::unordered_map<std::uint64_t, GlTexture> textures_;
    std::unordered_map<Overlay2D::TextureId, GlOverlayTexture> overlay_;
    // Instance data in one buffer: capacity matrices, then capacity tints.
    GLuint instances_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint dynamicVao_ = 0;
    GLuint dynamicVbo_ = 0;
    std::size_t dynamicCapacity_ = 0;
    GLuint white_ = 0;
    GLuint dot_ = 0;
};

}  // namespace platform::render
