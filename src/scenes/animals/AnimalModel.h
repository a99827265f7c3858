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
// and one skinned renderer on Model whose parts ride the bones, wearing one
// skin material: the plan's palette as a texture, one cell per AnimalPaint.
class AnimalModel {
public:
    // size: metres per plan unit. With like, the renderer takes like's
    // meshes and materials (bones matched by name) instead of making new ones,
    // so a dead body shares its living animal's model.
    static AnimalRig build(platform::GameObject& parent, const AnimalBodyPlan& plan, float size,
                           const platform::render::SkinnedMeshRenderer* like = nullptr);

    // The plan's palette as a lit skin. Animals are warm-blooded: a thermal
    // view reads its heat (kSkinHeat) though nothing else changes.
    static platform::render::MaterialPtr skin(const AnimalBodyPlan& plan);
    // What the animal wears under thermal vision: glowing, unlit, white-hot
    // at the body and the eyes, cooling to orange at legs, hooves and ears.
    static platform::render::MaterialPtr thermalSkin();
    static constexpr float kSkinHeat = 0.9f;
};
