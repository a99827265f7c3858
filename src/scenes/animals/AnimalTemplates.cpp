#include "scenes/animals/AnimalTemplates.h"

#include <algorithm>
#include <string>

#include "hunt/DamageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/HuntBalance.h"
#include "scenes/animals/AnimalBodyPlans.h"
#include "scenes/animals/AnimalClips.h"
#include "scenes/animals/AnimalModel.h"
#include "scenes/animals/AnimalZones.h"
#include "wildlife/AnimaldieSound.h"
#include "wildlife/DestroyObject.h"
#include "wildlife/Enemy.h"
#include "wildlife/dinoDie.h"

namespace {

using platform::GameObject;

struct DeadVariant {
    float side;
    float seconds;
};
// Body shot, the other side, and a vital hit that drops the animal at once.
constexpr DeadVariant kDeadVariants[AnimalTemplates::kDeadBodies] = {
    {-1.0f, 1.4f}, {1.0f, 1.4f}, {1.0f, 0.8f}};

GameObject* deadBody(platform::Engine& engine, const AnimalInfo& info, const AnimalBodyPlan& plan,
                     const platform::render::SkinnedMeshRenderer& living, int variant) {
    GameObject* root =
        engine.createTemplate(std::string(animalKindName(info.kind)) + " Dead " + std::to_string(variant));
    AnimalModel::build(*root, plan, info.size, &living);
    const DeadVariant v = kDeadVariants[variant];
    auto* clips = root->addComponent<platform::anim::ClipPlayer>();
    if (info.dinosaur) {
        clips->addClip(AnimalClips::death(plan, info.size, "Death", v.side, v.seconds));
        clips->setPlayAutomatically(false);
        root->addComponent<dinoDie>();
    } else {
        clips->addClip(AnimalClips::death(plan, info.size, "deer_died", v.side, v.seconds));
        root->addComponent<DestroyObject>()->animationSpeed = 1.0f;
    }
    auto* voice = root->addComponent<platform::audio::AudioSource>();
    voice->spatialBlend = 1.0f;
    voice->minDistance = std::max(2.0f, info.size * 2.0f);
    root->addComponent<AnimaldieSound>()->deadSound =
        platform::audio::SoundBank::shared().clip(info.deathSound);
    return root;
}

void mover(GameObject& root, const AnimalBodyPlan& plan, float size) {
    auto* capsule = root.addComponent<platform::physics::CapsuleMover>();
    const float height = (plan.torsoHeight() + plan.torso.y * 0.5f) * size;
    const float radius = std::min(plan.torso.x * 0.55f * size, height * 0.45f);
    capsule->setHeight(height);
    capsule->setRadius(radius);
    capsule->setStepOffset(std::clamp(0.3f * std::min(plan.hindLeg, plan.frontLeg) * size, 0.05f, 1.0f));
    capsule->setSkinWidth(std::clamp(0.02f * size, 0.01f, 0.1f));
    // The mover keeps the capsule a skin above the ground: its bottom sits a
    // skin above the feet, so that the feet touch the ground.
    capsule->setCentre(glm::vec3(0.0f, height * 0.5f + capsule->skinWidth(), 0.0f));
}

}  // namespace

GameObject* AnimalTemplates::build(platform::Engine& engine, AnimalKind kind) {
    const AnimalInfo& info = animalInfo(kind);
    const AnimalBodyPlan plan = AnimalBodyPlans::of(kind);
    GameObject* root = engine.createTemplate(std::string(animalKindName(info.kind)));
    root->setLayer(kMoverLayer);

    const AnimalRig rig = AnimalModel::build(*root, plan, info.size);
    AnimalZones::build(rig, plan, info.size);

    auto* clips = root->addComponent<platform::anim::ClipPlayer>();
    clips->addClip(AnimalClips::idle(plan, info.size));
    clips->addClip(AnimalClips::run(plan, info.size));
    mover(*root, plan, info.size);
    root->addComponent<Enemy>()->Speed = info.speed;

    auto* call = root->addComponent<platform::audio::AudioSource>(
        platform::audio::SoundBank::shared().clip(info.callSound));
    call->spatialBlend = 1.0f;
    call->minDistance = std::max(2.0f, info.size * 2.0f);
    call->playOnEnable = true;

    auto* health = root->addComponent<DamageManager>();
    health->hp = HuntBalance::hitPoints(kind);
    health->Score = info.score;
    const auto* living = rig.model->getComponent<platform::render::SkinnedMeshRenderer>();
    for (int i = 0; i < kDeadBodies; ++i)
        health->deadbody.emplace_back(deadBody(engine, info, plan, *living, i));
    return root;
}
