#include "scenes/animals/AnimalModelParts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

using platform::render::MeshFactory;
using platform::render::MeshPtr;

// Rotation taking +Y onto dir (unit).
glm::quat yOnto(const glm::vec3& dir) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(up, dir);
    if (d > 0.9999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, dir)));
}

// The share of a circle's area that a regular polygon of n sides inscribed in it covers.
float inscribedShare(int n) {
    const float turn = 2.0f * glm::pi<float>();
    return float(n) * std::sin(turn / float(n)) / turn;
}

glm::mat4 place(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& size) {
    return glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), size);
}

}  // namespace

// Unit shapes, made once per model: all sizing is done by part transforms.
MeshPtr AnimalModelParts::unit(Shape shape, int segments, int rings) {
    MeshPtr& m = units_[{static_cast<int>(shape), segments * 100 + rings}];
    if (!m) {
        switch (shape) {
            case Shape::Box:
                m = MeshFactory::box(glm::vec3(1.0f));
                break;
            case Shape::Sphere:
                m = MeshFactory::sphere(0.5f, segments, rings);
                break;
            case Shape::Cylinder:
                m = MeshFactory::cylinder(0.5f, 1.0f, segments);
                break;
            case Shape::Cone:
                m = MeshFactory::cone(0.5f, 1.0f, segments);
                break;
        }
    }
    return m;
}

void AnimalModelParts::add(platform::GameObject* bone, AnimalPaint paint, Shape shape, int segments,
                           int rings, const glm::mat4& transform) {
    const auto key = std::make_pair(bone, static_cast<int>(paint));
    if (std::find(order_.begin(), order_.end(), bone) == order_.end()) order_.push_back(bone);
    parts_[key].push_back({shape, segments, rings, transform});
}

// Detail 0 keeps each shape's facets; 1 about two thirds of them, 2 the
// fewest that still read as round, 3 the fewest that keep a volume.
MeshPtr AnimalModelParts::merged(const std::vector<Placed>& shapes, int detail, AnimalPaint paint) {
    std::vector<MeshFactory::Part> parts;
    for (const Placed& p : shapes) {
        int segments = p.segments, rings = p.rings;
        if (detail == 1) {
            segments = std::max(4, (segments * 2 + 1) / 3);
            rings = std::max(3, (rings * 2 + 1) / 3);
        } else if (detail == 2) {
            segments = std::min(segments, 4);
            rings = std::min(rings, 3);
        } else if (detail == 3) {
            segments = std::min(segments, p.shape == Shape::Sphere ? 4 : 3);
            rings = 2;
        }
        if (p.shape == Shape::Box) segments = rings = 0;
        if (p.shape != Shape::Sphere) rings = 0;
        // Fewer sides inscribed in the same circle make a thinner shape: a
        // stand-in's shape is widened to the full one's cross-section (and a
        // sphere's to its profile too), so that a thin tail keeps its width
        // and shapes lying inside others do not break through them.
        glm::vec3 widen(1.0f);
        if (p.shape != Shape::Box) {
            const int full = std::max(p.segments, 3), fewer = std::max(segments, 3);
            widen.x = widen.z = std::sqrt(inscribedShare(full) / inscribedShare(fewer));
        }
        if (p.shape == Shape::Sphere) {
            widen *=
                std::sqrt(inscribedShare(2 * std::max(p.rings, 2)) / inscribedShare(2 * std::max(rings, 2)));
        }
        parts.push_back({unit(p.shape, segments, rings), p.transform * glm::scale(glm::mat4(1.0f), widen)});
    }
    MeshPtr mesh = MeshFactory::merge(parts);
    mesh->uvs.assign(mesh->positions.size(), cellUv(paint));
    mesh->markChanged();
    return mesh;
}

void AnimalModelParts::box(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center,
                           const glm::vec3& size, const glm::vec3& euler) {
    add(bone, paint, Shape::Box, 0, 0,
        place(center * scale_, platform::Transform::euler(euler), size * scale_));
}

void AnimalModelParts::sphere(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center,
                              const glm::vec3& size, const glm::vec3& euler, int segments, int rings) {
    add(bone, paint, Shape::Sphere, segments, rings,
        place(center * scale_, platform::Transform::euler(euler), size * scale_));
}

void AnimalModelParts::limb(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& a,
                            const glm::vec3& b, const glm::vec2& radius, int segments) {
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length <= 1e-6f) return;
    const glm::quat q = yOnto(axis / length);
    // Rounded ends: a shaft and a ball at each end.
    const glm::vec3 d(radius.x * 2.0f, radius.y * 2.0f, radius.x * 2.0f);
    add(bone, paint, Shape::Cylinder, segments, 0,
        place((a + b) * 0.5f * scale_, q, glm::vec3(d.x, length, d.y) * scale_));
    add(bone, paint, Shape::Sphere, segments, 6, place(a * scale_, q, glm::vec3(d.x, d.x, d.y) * scale_));
    add(bone, paint, Shape::Sphere, segments, 6, place(b * scale_, q, glm::vec3(d.x, d.x, d.y) * scale_));
}

void AnimalModelParts::spike(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& base,
                             const glm::vec3& tip, float radius, int segments) {
    const glm::vec3 axis = tip - base;
    const float length = glm::length(axis);
    if (length <= 1e-6f) return;
    add(bone, paint, Shape::Cone, segments, 0,
        place(base * scale_, yOnto(axis / length), glm::vec3(radius * 2.0f, length, radius * 2.0f) * scale_));
}

void AnimalModelParts::bake(platform::render::SkinnedMeshRenderer& renderer) {
    for (platform::GameObject* bone : order_) {
        std::vector<std::pair<AnimalPaint, const std::vector<Placed>*>> paints;
        for (int paint = 0; paint <= static_cast<int>(AnimalPaint::Eye); ++paint) {
            auto it = parts_.find({bone, paint});
            if (it != parts_.end()) paints.emplace_back(static_cast<AnimalPaint>(paint), &it->second);
        }
        // The stand-ins take every paint of the bone in one mesh, on its
        // first part (the paints differ by uv alone), so that a far animal
        // costs a draw per bone; its other parts then draw nothing.
        std::array<MeshPtr, kReaches.size()> whole;
        for (int detail = 1; detail <= static_cast<int>(kReaches.size()); ++detail) {
            std::vector<MeshFactory::Part> all;
            all.reserve(paints.size());
            for (const auto& [paint, shapes] : paints) {
                all.push_back({merged(*shapes, detail, paint), glm::mat4(1.0f)});
            }
            whole[static_cast<std::size_t>(detail - 1)] = MeshFactory::merge(all);
        }
        for (std::size_t i = 0; i < paints.size(); ++i) {
            std::vector<platform::render::MeshLod> lods;
            for (std::size_t d = 0; d < kReaches.size(); ++d)
                lods.push_back({i == 0 ? whole[d] : nullptr, kReaches[d] * scale_});
            renderer.addPart(merged(*paints[i].second, 0, paints[i].first),
                             bone ? bone->ref() : platform::ObjectRef(), 0, std::move(lods));
        }
    }
}

glm::vec2 AnimalModelParts::cellUv(AnimalPaint paint) {
    return {(static_cast<float>(paint) + 0.5f) / static_cast<float>(kAnimalPaints), 0.5f};
}

std::size_t AnimalModelParts::shapeCount() const {
    std::size_t n = 0;
    for (const auto& [key, list] : parts_) n += list.size();
    return n;
}
