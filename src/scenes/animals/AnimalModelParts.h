#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshFactory.h"

namespace platform {
class GameObject;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace platform

// Palette cells of an animal model: one texel each of its skin's texture.
enum class AnimalPaint { Coat = 0, Light = 1, Dark = 2, Accent = 3, Eye = 4 };
inline constexpr int kAnimalPaints = 5;

// Shapes of a low-poly model gathered per bone and paint, in the bone's own
// space, then merged into one mesh per (bone, paint) for a skinned renderer,
// with two stand-ins of the same shapes with fewer facets for far views.
// Every length is multiplied by the scale, so a model is drawn in its own
// proportions and sized at the end.
class AnimalModelParts {
public:
    explicit AnimalModelParts(float scale) : scale_(scale) {}

    float scale() const { return scale_; }

    // Rotations are Euler degrees (engine convention); sizes are full extents.
    void box(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center, const glm::vec3& size,
             const glm::vec3& euler = glm::vec3(0.0f));
    void sphere(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center, const glm::vec3& size,
                const glm::vec3& euler = glm::vec3(0.0f), int segments = 8, int rings = 6);
    // A capsule from a to b, its cross-section radius x thickness (x, y of the
    // bone-space frame turned onto the a-b axis).
    void limb(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& a, const glm::vec3& b,
              const glm::vec2& radius, int segments = 8);
    // A cone standing on base, pointing at tip.
    void spike(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& base, const glm::vec3& tip,
               float radius, int segments = 6);

    // One part per (bone, paint) on renderer, meshes merged, every vertex's
    // uv on its paint's cell (cellUv) of the one skin material; the bone's
    // three stand-ins from kReaches times the scale (about where each strays
    // from the full model by two pixels at 720 lines).
    void bake(platform::render::SkinnedMeshRenderer& renderer);
    static constexpr std::array<float, 3> kReaches{10.0f, 20.0f, 40.0f};
    static glm::vec2 cellUv(AnimalPaint paint);
    std::size_t shapeCount() const;

private:
    enum class Shape { Box, Sphere, Cylinder, Cone };
    struct Placed {
        Shape shape;
        int segments, rings;
        glm::mat4 transform;
    };
    platform::render::MeshPtr unit(Shape shape, int segments, int rings);
    void add(platform::GameObject* bone, AnimalPaint paint, Shape shape, int segments, int rings,
             const glm::mat4& transform);
    platform::render::MeshPtr merged(const std::vector<Placed>& shapes, int detail, AnimalPaint paint);

    float scale_;
    std::map<std::pair<platform::GameObject*, int>, std::vector<Placed>> parts_;
    std::vector<platform::GameObject*> order_;
    std::map<std::pair<int, int>, platform::render::MeshPtr> units_;
};
