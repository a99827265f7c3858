/*
 * Turns a body plan into bones, shapes and a skin. AnimalModel::build first lays out the bones,
 * then either gathers shapes in plan units and bakes them onto the renderer, or reuses the parts
 * and materials of an existing renderer. Bones and shapes must get the same size, since each side
 * scales its own lengths. The lit and thermal skins share one palette layout, so the baked uvs
 * suit both.
 */
#include "scenes/animals/AnimalModel.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/animals/AnimalModelParts.h"

namespace {

using platform::GameObject;

GameObject* bone(GameObject& parent, const char* name, const glm::vec3& position, const glm::vec3& euler) {
    GameObject* o = parent.engine().createObject(name, &parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

// Returns a pointer into path itself, so the result stays null-terminated and lives as long as
// path. "Model/Torso/Neck" gives "Neck"; a name without a slash comes back whole.
const char* leafName(const char* path) {
    const std::string_view p(path);
    return path + (p.rfind('/') == std::string_view::npos ? 0 : p.rfind('/') + 1);
}

AnimalRig rig(GameObject& parent, const AnimalBodyPlan& p, float size) {
    AnimalRig r;
    r.model = bone(parent, AnimalRig::kModel, glm::vec3(0.0f), glm::vec3(0.0f));
    const glm::vec3 t = p.torso;
    const float span = 0.5f * (p.frontReach + p.hindReach);
    // Level on a biped; a quadruped leans from its hind legs to its front legs.
    const float pitch = p.biped ? 0.0f : -glm::degrees(std::atan2(p.frontLeg - p.hindLeg, span));
    r.torso = bone(*r.model, leafName(AnimalRig::kTorso), glm::vec3(0.0f, p.torsoHeight(), 0.0f) * size,
                   glm::vec3(pitch, 0.0f, 0.0f));
    // Subtracting pitch cancels the torso's lean, so neckPitch is the neck's angle to the model
    // whatever the leg lengths. The tail does the same with tailDroop.
    r.neck = bone(*r.torso, leafName(AnimalRig::kNeck),
                  glm::vec3(0.0f, t.y * 0.2f, 0.5f - p.neckThickness * 0.5f) * size,
                  glm::vec3(-p.neckPitch - pitch, 0.0f, 0.0f));
    // Undoes the neck's own tilt: the X turns from torso to skull add up to headDown alone.
    r.skull = bone(*r.neck, leafName(AnimalRig::kSkull), glm::vec3(0.0f, 0.0f, p.neckLength) * size,
                   glm::vec3(p.neckPitch + p.headDown, 0.0f, 0.0f));
    r.tail = bone(*r.torso, leafName(AnimalRig::kTail), glm::vec3(0.0f, t.y * 0.15f, -0.48f) * size,
                  glm::vec3(-p.tailDroop - pitch, 0.0f, 0.0f));
    // The order must match AnimalRig::kLegs: 0 and 1 are front, 2 and 3 hind, even ones left. Legs
    // hang from Model, not Torso, so the body's lean does not tilt them.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;  // left legs on -X
        const float x = side * p.legSpread * t.x * 0.5f;
        glm::vec3 at;
        glm::vec3 euler(0.0f, 0.0f, side * p.legSplay);
        if (p.biped && front) {
            // A biped's arms start high on the torso instead of at leg height, and the -35 degree
            // turn swings them forwards.
            at = glm::vec3(side * t.x * 0.4f, p.torsoHeight() - t.y * 0.15f, p.frontReach * 0.5f);
            euler = glm::vec3(-35.0f, 0.0f, side * 10.0f);
        } else {
            const float length = front ? p.frontLeg : p.hindLeg;
            // A splayed leg reaches less far down, so its hip is lowered to keep the foot at
            // height 0. A leg of length 1 splayed by 10 degrees has its hip at about 0.985.
            at = glm::vec3(x, length * std::cos(glm::radians(p.legSplay)),
                           (front ? 1.0f : -1.0f) * (front ? p.frontReach : p.hindReach) * 0.5f);
        }
        r.legs[static_cast<std::size_t>(i)] =
            bone(*r.model, leafName(AnimalRig::kLegs[static_cast<std::size_t>(i)]), at * size, euler);
    }
    return r;
}

void commonBody(AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& p) {
    const glm::vec3 t = p.torso;
    // The limb's end balls add to its length, so the shaft stops short of the torso's ends. For a
    // torso 0.3 wide and 0.4 high, end is 0.35 and the ball's 0.15 brings it to 0.5.
    const float end = 0.5f - std::min(t.x, t.y) * 0.5f;
    m.limb(r.torso, AnimalPaint::Coat, {0.0f, 0.0f, -end}, {0.0f, 0.0f, end}, {t.x * 0.5f, t.y * 0.5f}, 10);
    // The belly shows as a pale band along the underside.
    m.sphere(r.torso, AnimalPaint::Light, {0.0f, -t.y * 0.2f, 0.0f}, {t.x * 0.9f, t.y * 0.62f, 0.85f},
             glm::vec3(0.0f), 10, 6);

    const float lt = p.legThickness;
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* leg = r.legs[i];
        const bool front = i < 2;
        if (p.biped && front) {
            const float l = p.frontLeg;
            m.limb(leg, AnimalPaint::Coat, {0, 0, 0}, {0, -l * 0.6f, l * 0.2f}, {lt * 0.5f, lt * 0.5f});
            m.limb(leg, AnimalPaint::Coat, {0, -l * 0.6f, l * 0.2f}, {0, -l * 0.75f, l * 0.6f},
                   {lt * 0.4f, lt * 0.4f});
            m.spike(leg, AnimalPaint::Dark, {0, -l * 0.75f, l * 0.6f}, {0, -l * 0.9f, l * 0.75f}, lt * 0.25f);
            continue;
        }
        const float l = front ? p.frontLeg : p.hindLeg;
        // Thigh, shin and a hoof or paw at the ground.
        m.limb(leg, AnimalPaint::Coat, {0, 0, 0}, {0, -l * 0.45f, 0}, {lt * 0.8f, lt * 0.8f});
        // Starts at 0.4 of the leg, above the thigh's end at 0.45, so the two overlap at the knee.
        m.limb(leg, p.darkSocks ? AnimalPaint::Dark : AnimalPaint::Coat, {0, -l * 0.4f, 0},
               {0, -l + lt * 0.35f, 0}, {lt * 0.45f, lt * 0.45f});
        if (!p.biped) {
            // The box is centred 0.22 thicknesses above the foot point and is 0.45 high, so its
            // underside lies almost exactly on the ground.
            m.box(leg, AnimalPaint::Dark, {0, -l + lt * 0.22f, lt * 0.1f}, {lt, lt * 0.45f, lt * 1.2f});
            continue;
        }
        // Three clawed toes splayed forwards.
        for (float toe : {-1.0f, 0.0f, 1.0f}) {
            const glm::vec3 heel(toe * lt * 0.15f, -l + lt * 0.15f, 0.0f);
            const glm::vec3 tip = heel + glm::vec3(toe * lt * 0.35f, 0.0f, lt * 0.9f);
            m.limb(leg, AnimalPaint::Coat, heel, tip, {lt * 0.16f, lt * 0.12f}, 6);
            m.spike(leg, AnimalPaint::Dark, tip, tip + glm::vec3(toe * lt * 0.07f, -lt * 0.1f, lt * 0.3f),
                    lt * 0.08f, 4);
        }
    }

    const float nt = p.neckThickness;
    // The neck must end at neckLength along Z, because rig() puts the skull bone there.
    m.limb(r.neck, AnimalPaint::Coat, {0, 0, 0}, {0, 0, p.neckLength}, {nt * 0.5f, nt * 0.55f});

    const glm::vec3 h = p.head;
    m.sphere(r.skull, AnimalPaint::Coat, {0, 0, h.z * 0.3f}, {h.x, h.y, h.z * 0.75f}, glm::vec3(0.0f), 10, 7);
    m.box(r.skull, AnimalPaint::Light, {0, -h.y * 0.12f, h.z * 0.72f},
          {h.x * 0.62f, h.y * 0.55f, h.z * 0.5f});
    m.box(r.skull, AnimalPaint::Dark, {0, -h.y * 0.02f, h.z * 0.97f}, {h.x * 0.4f, h.y * 0.22f, h.z * 0.08f});
    for (float side : {-1.0f, 1.0f}) {
        // At this height and depth the head's surface lies about 0.41 head widths from the middle.
        // An eye centred at 0.42 therefore bulges out by roughly half.
        m.sphere(r.skull, AnimalPaint::Eye, {side * h.x * 0.42f, h.y * 0.16f, h.z * 0.48f},
                 glm::vec3(h.x * 0.16f));
        if (p.earSize > 0.0f) {
            m.spike(r.skull, AnimalPaint::Accent, {side * h.x * 0.3f, h.y * 0.35f, h.z * 0.12f},
                    {side * (h.x * 0.45f + p.earSize * 0.4f), h.y * 0.35f + p.earSize, h.z * 0.02f},
                    p.earSize * 0.3f);
        }
    }

    // A plan without a tail still has the Tail bone, so paths to it resolve; only the cone is left
    // out.
    if (p.tailLength > 0.0f) {
        m.spike(r.tail, AnimalPaint::Coat, {0, 0, 0}, {0, 0, -p.tailLength}, p.tailThickness * 0.5f, 8);
    }
}

// The transform below to that sits where bone sits below from (same names).
GameObject* matching(const platform::Transform& from, const platform::Transform& bone,
                     platform::Transform& to) {
    std::vector<const platform::Transform*> chain;
    // Collects bones from the leaf upwards, so the walk down runs in reverse: Skull, Neck, Torso
    // is looked up as Torso, Neck, Skull. A missing name ends the walk with null, and from itself
    // maps to to.
    for (const platform::Transform* t = &bone; t && t != &from; t = t->parent()) chain.push_back(t);
    platform::Transform* at = &to;
    for (auto it = chain.rbegin(); it != chain.rend() && at; ++it) at = at->find((*it)->gameObject().name());
    return at ? &at->gameObject() : nullptr;
}

}  // namespace

namespace {
platform::render::MaterialPtr paletteMaterial(const char* name,
                                              const std::array<glm::vec3, kAnimalPaints>& cells,
                                              platform::render::MaterialKind kind) {
    std::vector<std::uint8_t> pixels;
    for (const glm::vec3& c : cells) {
        // Rounds to the nearest byte, so 0.88 becomes 224. The clamp comes before the narrowing
        // cast, which would otherwise wrap values outside 0 to 255.
        const glm::ivec3 v = glm::clamp(glm::ivec3(glm::round(c * 255.0f)), 0, 255);
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(v.r), static_cast<std::uint8_t>(v.g),
                                     static_cast<std::uint8_t>(v.b), 255});
    }
    auto texture = std::make_shared<platform::render::Texture>(kAnimalPaints, 1, std::move(pixels));
    // Without repeat and smoothing, neighbouring cells do not blend into each other at the uvs
    // that cellUv gives.
    texture->repeat = false;
    texture->smooth = false;
    auto m = platform::render::Material::make(name, glm::vec4(1.0f), kind);
    m->texture = std::move(texture);
    return m;
}
}  // namespace

platform::render::MaterialPtr AnimalModel::skin(const AnimalBodyPlan& plan) {
    auto m = paletteMaterial("Skin", plan.palette, platform::render::MaterialKind::Lit);
    m->heat = kSkinHeat;
    return m;
}

// Cells follow AnimalPaint order as in the normal skin, so swapping materials needs no change to
// the mesh.
platform::render::MaterialPtr AnimalModel::thermalSkin() {
    // Coat, Light (belly), Dark (hooves, nose), Accent (ears, horns), Eye.
    const std::array<glm::vec3, kAnimalPaints> heat = {
        glm::vec3(1.0f, 0.88f, 0.55f), glm::vec3(1.0f, 0.97f, 0.82f), glm::vec3(0.95f, 0.45f, 0.12f),
        glm::vec3(0.98f, 0.6f, 0.2f), glm::vec3(1.0f, 1.0f, 1.0f)};
    auto m = paletteMaterial("Thermal skin", heat, platform::render::MaterialKind::Unlit);
    m->heat = 1.0f;
    return m;
}

AnimalRig AnimalModel::build(GameObject& parent, const AnimalBodyPlan& plan, float size,
                             const platform::render::SkinnedMeshRenderer* like) {
    AnimalRig r = rig(parent, plan, size);
    auto* renderer = r.model->addComponent<platform::render::SkinnedMeshRenderer>();
    if (like) {
        const platform::Transform& from = like->gameObject().transform();
        for (const auto& part : like->parts()) {
            GameObject* target = nullptr;
            if (GameObject* b = part.bone.get())
                target = matching(from, b->transform(), r.model->transform());
            // Parts with no bone, or whose bone has no namesake here, get an empty reference.
            // Slots are copied unchanged, so they stay valid only with like's own material list,
            // set below.
            renderer->addPart(part.mesh, target ? target->ref() : platform::ObjectRef(), part.materialSlot,
                              part.lods);
        }
        renderer->setMaterials(like->materials());
        return r;
    }
    AnimalModelParts parts(size);
    commonBody(parts, r, plan);
    // Extras must be added before bake, which merges just the shapes gathered so far.
    if (plan.extras) plan.extras(parts, r, plan);
    parts.bake(*renderer);
    // One material is enough because bake puts its parts in slot 0 and tells paints apart by uv.
    renderer->setMaterials({skin(plan)});
    return r;
}
