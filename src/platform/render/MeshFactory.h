#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace platform::render {

// Procedural shapes for the low-poly look: every shape is faceted (each
// triangle has its own vertices and its face normal), centred on the origin
// unless said otherwise, with the given vertex colour. Y is up.
class MeshFactory {
public:
    static MeshPtr box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
    // segments around, rings from pole to pole (at least 3 and 2).
    static MeshPtr sphere(float radius = 0.5f, int segments = 12, int rings = 8,
                          const glm::vec4& color = glm::vec4(1.0f));
    // Axis Y, capped, centred.
    static MeshPtr cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                            const glm::vec4& color = glm::vec4(1.0f));
    // Axis Y, open at both ends (a trunk whose ends are hidden), centred.
    static MeshPtr tube(float radius = 0.5f, float height = 1.0f, int segments = 12,
                        const glm::vec4& color = glm::vec4(1.0f));
    // Base disc at y = 0, tip at y = height.
    static MeshPtr cone(float radius = 0.5f, float height = 1.0f, int segments = 12,
                        const glm::vec4& color = glm::vec4(1.0f));
    // Axis Y; height is the full length including both half spheres.
    static MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                           const glm::vec4& color = glm::vec4(1.0f));
    // In the XZ plane facing +Y, size.x along X and size.y along Z; uvs span 0..1.
    static MeshPtr plane(const glm::vec2& size = glm::vec2(10.0f), int cellsX = 1, int cellsZ = 1,
                         const glm::vec4& color = glm::vec4(1.0f));

    using HeightFn = std::function<float(float x, float z)>;
    // Colour of a facet from its centre and normal.
    using ColorFn = std::function<glm::vec4(const glm::vec3& center, const glm::vec3& normal)>;
    // A grid in XZ centred on the origin with y = height(x, z) at each grid
    // point (x, z in the mesh's space); each facet coloured by color, or white.
    static MeshPtr heightfield(const glm::vec2& size, int cellsX, int cellsZ, const HeightFn& height,
                               const ColorFn& color = {});

    // The same ground as heightfield, cut into chunksX x chunksZ meshes so
    // that the renderer culls what is out of view (one mesh would be drawn
    // whole). Each chunk is in its own space, centred on offset; place it there.
    struct Chunk {
        MeshPtr mesh;
        glm::vec3 offset{0.0f};
    };
    static std::vector<Chunk> heightfieldChunks(const glm::vec2& size, int cellsX, int cellsZ, int chunksX,
                                                int chunksZ, const HeightFn& height,
                                                const ColorFn& color = {});

    struct Part {
        MeshPtr mesh;
        glm::mat4 transform{1.0f};
        // Multiplies the part's vertex colours.
        glm::vec4 tint{1.0f};
        // Submesh of the result (and so material slot) the part's triangles go to.
        int materialSlot = 0;
    };
    // One mesh of all parts placed by their transforms: submesh k holds the
    // triangles of every part with materialSlot k (empty slots in between
    // stay as empty submeshes). Null parts are skipped.
    static MeshPtr merge(const std::vector<Part>& parts);

    // A copy in which no two triangles share a vertex and every vertex has
    // its triangle's normal.
    static MeshPtr faceted(const Mesh& mesh);
    // The same triangles, drawn the same, with corners shared: a flatShaded
    // copy of a mesh whose triangles each have one normal, colour and uv on
    // all three corners; the mesh itself when it is not such a mesh.
    static MeshPtr flatShared(const MeshPtr& mesh);
};

}  // namespace platform::render
