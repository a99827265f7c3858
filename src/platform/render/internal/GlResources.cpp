/*
 * Keeps GPU copies of meshes and textures in maps keyed by id, and streams the data that changes
 * from frame to frame. A lookup uploads when the entry is new or its version differs, and
 * otherwise returns what is there. Instance matrices and tints share one buffer: uploadInstances
 * fills it, then bindInstances points the bound mesh VAO at a range of it, so the two run in that
 * order before an instanced draw. Entries hold weak references, so a copy does not keep its mesh
 * or texture alive. Every call that touches GL needs the context current, the destructor included.
 */
#include "platform/render/internal/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::render {
namespace {

// Writes into the VAO bound at the time and captures the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound before the call. The attribute numbers must match the layout locations in the
// shaders.
void vertexLayout() {
    const GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
}

// Uses the same attribute numbers as vertexLayout, so one shader reads either form: normalised
// integers reach it as floats. The normal is given 4 components because the 2_10_10_10 type
// demands it, though the shader takes three.
void packedLayout() {
    const GLsizei stride = sizeof(GlPackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlPackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlPackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlPackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlPackedVertex, uv)));
}

// A unit normal (any length: the shader normalises) as three signed 10-bit parts.
std::uint32_t packNormal(const glm::vec3& n) {
    const float len = glm::length(n);
    // A zero or non-finite length gives a zero normal instead of a division that would yield NaN.
    const glm::vec3 u = len > 0.0f && std::isfinite(len) ? n / len : glm::vec3(0.0f);
    const auto part = [](float v) {
        // The mask keeps the low 10 bits of the two's complement value, so a negative part cannot
        // spill into its neighbours: -1.0 becomes -511, and -511 & 0x3FF is 513.
        return static_cast<std::uint32_t>(
            static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f)) & 0x3FF);
    };
    return part(u.x) | (part(u.y) << 10) | (part(u.z) << 20);
}

// An empty list passes, so a mesh without colours or uvs can still be packed. A NaN fails both
// comparisons and keeps the mesh in float form.
template <class V>
bool unitRange(const std::vector<V>& values) {
    return std::all_of(values.begin(), values.end(), [](const V& v) {
        return glm::all(glm::greaterThanEqual(v, V(0.0f))) && glm::all(glm::lessThanEqual(v, V(1.0f)));
    });
}

bool sequentialIndices(const std::vector<std::uint32_t>& indices) {
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] != i) return false;
    }
    return true;
}

// Stores the pixels in the bound texture. Alpha8 is kept one byte a texel
// and read as white with that alpha, as the RGBA form would be.
void upload(int w, int h, const std::uint8_t* pixels, PixelFormat format) {
    // Rows are tightly packed. With the default alignment of 4, an Alpha8 row 5 texels wide would
    // be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == PixelFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Set back explicitly, because a reupload may turn a texture that held Alpha8 into RGBA,
        // and the swizzle stays with the texture object.
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
}

GLuint makeTexture(int w, int h, const std::uint8_t* pixels, bool repeat, bool smooth,
                   PixelFormat format = PixelFormat::Rgba8) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    upload(w, h, pixels, format);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The initial minifying filter expects mipmaps. None are made here, so without this the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    return t;
}

void reupload(GLuint t, int w, int h, const std::uint8_t* pixels, PixelFormat format = PixelFormat::Rgba8) {
    glBindTexture(GL_TEXTURE_2D, t);
    upload(w, h, pixels, format);
}

}  // namespace

GlResources::GlResources() {
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindVertexArray(dynamicVao_);
    // The VAO remembers this buffer by name, so drawDynamic can replace the buffer's storage
    // without describing the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    vertexLayout();
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, true, false);
    constexpr int kDot = 32;
    std::vector<std::uint8_t> dot(std::size_t{kDot} * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (float(x) + 0.5f) / kDot * 2.0f - 1.0f,
                        dy = (float(y) + 0.5f) / kDot * 2.0f - 1.0f;
            // Alpha falls off as the square of the distance from the rim: halfway out a = 0.5,
            // which stores 0.25 * 255 = 63. The corners lie beyond the circle and clamp to 0.
            // Colour stays white, so the dot can be tinted.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const int alpha = (y * kDot + x) * 4 + 3;
            dot[static_cast<std::size_t>(alpha)] = static_cast<std::uint8_t>(a * a * 255.0f);
        }
    }
    dot_ = makeTexture(kDot, kDot, dot.data(), false, true);
}

GlResources::~GlResources() {
    for (auto& [id, m] : meshes_) {
        // Meshes that outlive this object are told that their GPU copy is gone; an expired owner
        // has nobody left to tell.
        if (const auto owner = m.owner.lock()) owner->markLost();
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : overlay_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteVertexArrays(1, &dynamicVao_);
}

// Returns the entry for the mesh, uploading it first if needed. The reference survives later
// insertions, since unordered_map keeps elements in place, but not a collect() that erases it. A
// hit leaves the GL bindings alone while an upload ends with VAO 0 bound, so the caller binds the
// returned vao itself.
const GlMesh& GlResources::mesh(const MeshPtr& mesh) {
    GlMesh& g = meshes_[mesh->id()];
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        // The index buffer binding is part of the VAO's state, so it is made while the VAO is
        // bound and needs no repeat on later uploads.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // These attributes advance once per instance rather than per vertex. Their pointers are
        // left to bindInstances, as they depend on the first instance and the buffer's capacity.
        for (int a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const std::size_t count = mesh->positions.size();
    // The layout is chosen afresh on every upload, since an edited mesh may move from one form to
    // the other. Packing takes 24 bytes a vertex instead of 48.
    if (unitRange(mesh->colors) && unitRange(mesh->uvs)) {
        packedLayout();
        std::vector<GlPackedVertex> v(count);
        for (std::size_t i = 0; i < count; ++i) {
            v[i].position = mesh->positions[i];
            // Lists shorter than the positions are filled in: an upward normal, white, and uv 0.
            // The float branch uses the same defaults, so both forms look alike.
            v[i].normal =
                packNormal(i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f));
            const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
            for (int k = 0; k < 4; ++k) v[i].color[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
            const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
            for (int k = 0; k < 2; ++k)
                v[i].uv[k] = static_cast<std::uint16_t>(std::lround(uv[k] * 65535.0f));
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GlPackedVertex)), v.data(),
                     GL_STATIC_DRAW);
    } else {
        vertexLayout();
        std::vector<GlVertex> v(count);
        for (std::size_t i = 0; i < count; ++i) {
            v[i].position = mesh->positions[i];
            v[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
            v[i].color = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
            v[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GlVertex)), v.data(), GL_STATIC_DRAW);
    }
    // Indices past the vertices would read out of bounds; such a mesh draws nothing.
    g.sequential = mesh->valid() && sequentialIndices(mesh->indices);
    if (g.sequential) {
        // An empty store lets go of indices left from an earlier upload.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    } else if (!mesh->valid() || count <= 65536) {
        // Every index of a valid mesh is below its vertex count: 16 bits
        // hold them all, in half the buffer. An invalid mesh's are all 0.
        g.indexType = GL_UNSIGNED_SHORT;
        // With 65536 vertices the highest index is 65535, the largest value 16 bits hold, hence
        // the inclusive limit above.
        std::vector<std::uint16_t> idx(mesh->indices.size(), 0);
        if (mesh->valid()) std::copy(mesh->indices.begin(), mesh->indices.end(), idx.begin());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint16_t)), idx.data(),
                     GL_STATIC_DRAW);
    } else {
        g.indexType = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
    }
    // Unbound so that a later index buffer binding elsewhere cannot alter this mesh's VAO.
    glBindVertexArray(0);
    g.version = mesh->version();
    g.owner = mesh;
    // Comes last because the steps above read the arrays.
    if (mesh->releaseAfterUpload) mesh->releaseArrays();
    return g;
}

void GlResources::uploadInstances(const std::vector<glm::mat4>& matrices,
                                  const std::vector<glm::vec4>& tints) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Counting at least one instance gives the buffer real storage even when the list is empty.
    const std::size_t count = std::max<std::size_t>(matrices.size(), 1);
    // Growth doubles the need, so a slowly rising count does not resize every frame: 100 matrices
    // against a capacity of 80 make it 200. It does not shrink.
    if (count > instanceCapacity_) instanceCapacity_ = count * 2;
    // New storage each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * (sizeof(glm::mat4) + sizeof(glm::vec4))),
                 nullptr, GL_STREAM_DRAW);
    if (matrices.empty()) return;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(matrices.size() * sizeof(glm::mat4)), matrices.data());
    // The tints start after the whole matrix capacity, not after the matrices in use: at capacity
    // 200 that is byte 200 * 64 = 12800. bindInstances computes the same offset. Tints beyond the
    // number of matrices are ignored.
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(instanceCapacity_ * sizeof(glm::mat4)),
                    GLsizeiptr(std::min(tints.size(), matrices.size()) * sizeof(glm::vec4)), tints.data());
}

// Moves the attribute pointers to the wanted instance, since OpenGL 3.3 has no draw call with a
// base instance. The mesh's VAO must be bound, and the call must be repeated after uploadInstances
// has grown the buffer, because the tints then start elsewhere.
void GlResources::bindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t base = std::size_t(first) * sizeof(glm::mat4);
    // A mat4 attribute takes four consecutive locations, one per column: for first = 3 the columns
    // start at bytes 192, 208, 224 and 240.
    for (int c = 0; c < 4; ++c) {
        glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(base + std::size_t(c) * sizeof(glm::vec4)));
    }
    const std::size_t tints = instanceCapacity_ * sizeof(glm::mat4) + std::size_t(first) * sizeof(glm::vec4);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), reinterpret_cast<void*>(tints));
}

// Returns the GL name without promising that it is bound: an upload binds it to the active texture
// unit, a hit binds nothing. Callers bind it themselves.
GLuint GlResources::texture(const TexturePtr& texture) {
    GlTexture& g = textures_[texture->id()];
    if (!g.id) {
        g.id = makeTexture(texture->width(), texture->height(), texture->pixels().data(), texture->repeat,
                           texture->smooth);
    } else if (g.version != texture->version()) {
        reupload(g.id, texture->width(), texture->height(), texture->pixels().data());
    }
    g.version = texture->version();
    g.owner = texture;
    return g.id;
}

GLuint GlResources::overlayTexture(Overlay2D::TextureId id, const Overlay2D::TextureData* data) {
    // White leaves the vertex colour unchanged in the shader's product, so plain shapes need no
    // separate program. Testing first also avoids making a map entry for an id without data.
    if (id == Overlay2D::kWhite || !data) return white_;
    GlOverlayTexture& g = overlay_[id];
    if (!g.id) {
        g.id =
            makeTexture(data->width, data->height, data->pixels->data(), false, data->smooth, data->format);
    } else if (g.version != data->version) {
        reupload(g.id, data->width, data->height, data->pixels->data(), data->format);
    }
    g.version = data->version;
    return g.id;
}

void GlResources::drawDynamic(const std::vector<GlVertex>& vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    const std::size_t bytes = vertices.size() * sizeof(GlVertex);
    // Capacity is in bytes and doubles on growth; the full capacity is allocated anew on each
    // call, so earlier draws keep their old storage.
    if (bytes > dynamicCapacity_) dynamicCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynamicCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    // Attributes 4 to 8 are not enabled in this VAO, so the shader reads the context's current
    // values. Those do not belong to the VAO and other code may change them, hence they are set
    // before every draw. The columns form an identity matrix: the vertices are already in world
    // space.
    for (int c = 0; c < 4; ++c) {
        glm::vec4 column(0.0f);
        column[c] = 1.0f;
        glVertexAttrib4fv(static_cast<GLuint>(4 + c), &column[0]);
    }
    const glm::vec4 white(1.0f);
    glVertexAttrib4fv(8, &white[0]);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
}

void GlResources::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An expired owner means no one can ask for this copy again through its mesh. Erasing
        // yields the next entry, so the loop advances by hand in the other branch.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlResources::collectOverlay(const Overlay2D& overlay) {
    for (auto it = overlay_.begin(); it != overlay_.end();) {
        // Overlay textures have no weak owner to test, so the overlay itself is asked whether it
        // still knows the id.
        if (!overlay.texture(it->first)) {
            glDeleteTextures(1, &it->second.id);
            it = overlay_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::render
