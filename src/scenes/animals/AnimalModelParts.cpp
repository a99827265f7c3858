#include "scenes/animals/AnimalModelParts.h"

#include <algorithm>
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

void AnimalModelParts::add(platform::GameObject* bone, AnimalPaint paint, MeshPtr mesh,
                           const glm::mat4& transform) {
    const auto key = std::make_pair(bone, static_cast<int>(paint));
    if (std::find(order_.begin(), order_.end(), bone) == order_.end()) order_.push_back(bone);
    MeshFactory::Part part;
    part.mesh = std::move(mesh);
    part.transform = transform;
    parts_[key].push_back(part);
}

void AnimalModelParts::box(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center,
                           const glm::vec3& size, const glm::vec3& euler) {
    add(bone, paint, unit(Shape::Box, 0, 0),
        place(center * scale_, platform::Transform::euler(euler), size * scale_));
}

void AnimalModelParts::sphere(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& center,
                              const glm::vec3& size, const glm::vec3& euler, int segments, int rings) {
    add(bone, paint, unit(Shape::Sphere, segments, rings),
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
    add(bone, paint, unit(Shape::Cylinder, segments, 0),
        place((a + b) * 0.5f * scale_, q, glm::vec3(d.x, length, d.y) * scale_));
    add(bone, paint, unit(Shape::Sphere, segments, 6),
        place(a * scale_, q, glm::vec3(d.x, d.x, d.y) * scale_));
    add(bone, paint, unit(Shape::Sphere, segments, 6),
        place(b * scale_, q, glm::vec3(d.x, d.x, d.y) * scale_));
}

void AnimalModelParts::spike(platform::GameObject* bone, AnimalPaint paint, const glm::vec3& base,
                             const glm::vec3& tip, float radius, int segments) {
    const glm::vec3 axis = tip - base;
    const float length = glm::length(axis);
    if (length <= 1e-6f) return;
    add(bone, paint, unit(Shape::Cone, segments, 0),
        place(base * scale_, yOnto(axis / length), glm::vec3(radius * 2.0f, length, radius * 2.0f) * scale_));
}

void AnimalModelParts::bake(platform::render::SkinnedMeshRenderer& renderer) const {
    for (platform::GameObject* bone : order_) {
        for (int paint = 0; paint <= static_cast<int>(AnimalPaint::Eye); ++paint) {
            auto it = parts_.find({bone, paint});
            if (it == parts_.end()) continue;
            MeshPtr mesh = MeshFactory::merge(it->second);
            mesh->uvs.assign(mesh->positions.size(), cellUv(static_cast<AnimalPaint>(paint)));
            mesh->markChanged();
            renderer.addPart(std::move(mesh), bone ? bone->ref() : platform::ObjectRef(), 0);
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
