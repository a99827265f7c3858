#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "scenes/animals/AnimalBodyPlan.h"
#include "scenes/animals/AnimalRig.h"

namespace platform {
class Engine;
class GameObject;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace platform

// Builds the "Model" child of an animal: the rig of named bones (AnimalRig)
// and one skinned renderer on Model whose parts ride the bones, painted with
// the plan's palette.
class AnimalModel {
  public:
    // size: metres per plan unit. With like, the renderer takes like's
    // meshes and materials (bones matched by name) instead of making new ones,
    // so a dead body shares its living animal's model.
    static AnimalRig build(platform::GameObject& parent, const AnimalBodyPlan& plan, float size,
                           const platform::render::SkinnedMeshRenderer* like = nullptr);

    static std::vector<platform::render::MaterialPtr> palette(const AnimalBodyPlan& plan);
};
