#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"

namespace scenes {

// The hunt's low-poly scenery shapes, faceted and painted with palette cells
// (HuntPalette), standing on y = 0 unless said otherwise. Pure: safe off the
// main thread.
class HuntShapes {
public:
    using MeshPtr = platform::render::MeshPtr;

    // Stand-ins for the far views: kDetailMid keeps each part with fewer
    // facets, kDetailFar the fewest that keep its outline, kDetailDistant
    // one crown for a tree a few pixels tall (ground cover: null from
    // kDetailFar, too small to show that far).
    static constexpr int kDetailFull = 0;
    static constexpr int kDetailMid = 1;
    static constexpr int kDetailFar = 2;
    static constexpr int kDetailDistant = 3;

    // Stacked cones on a trunk, height tall.
    static MeshPtr conifer(float height, int detail = kDetailFull);
    // A round crown of three lumps on a trunk.
    static MeshPtr broadleaf(float height, int detail = kDetailFull);
    // A lumpy stone of about unit radius centred on the origin; variant picks
    // its shape, the stand-ins keep its lumps with fewer facets.
    static MeshPtr rock(std::uint64_t variant, int detail = kDetailFull);
    // Low ground cover: 0 a round bush, 1 a grass tuft, 2 a flowering bush.
    static MeshPtr bush(int kind, int detail = kDetailFull);
    // A small timber-framed hut, footprint kHutSize, door facing +Z.
    static MeshPtr hut();
    static constexpr glm::vec3 kHutSize{4.4f, 3.7f, 3.8f};
    // A box of size on the ground (x, z centred), its top facets a cap cell.
    static MeshPtr block(const glm::vec3& size, int sideCell, int capCell);
    // A wooden plank from a to b (posts, rails, pipes are boxes and cylinders).
    static MeshPtr beam(const glm::vec3& a, const glm::vec3& b, float thickness, int cell, int capCell);
    // A signpost: a post with a board facing +Z.
    static MeshPtr sign();

    // The triangles of a mesh for a mesh collider.
    static std::shared_ptr<const platform::physics::CollisionMesh> collisionOf(
        const platform::render::Mesh& mesh);
};

}  // namespace scenes
