/*
 * Assembles the object that the rifle copies for each bullet: its look, physics body, flight,
 * detectors and helper children. The flight and both muzzle state machines start disabled, so a
 * fresh copy waits until it is released. The order of creation matters twice, for the detectors
 * and for the children that are addressed by index.
 */
#include "rifle/BulletTemplate.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPose.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "rifle/BulletFlight.h"
#include "rifle/bulletRayHit.h"
#include "rifle/bulletRayHit1.h"
#include "rifle/bulletRayHit2.h"

using platform::GameObject;

namespace {
// A muzzle sequence: a glow round the bullet that swells as it leaves the
// barrel, small enough that the camera riding behind the bullet still sees
// past it to the animal.
void addMuzzleSequence(platform::Engine& engine, GameObject* bullet, const char* name, float length) {
    GameObject* child = engine.createObject(name, bullet);
    child->addComponent<platform::render::MeshRenderer>(
        platform::render::MeshFactory::sphere(0.012f, 8, 6, glm::vec4(1.0f, 0.85f, 0.5f, 1.0f)),
        platform::render::Material::make(name, glm::vec4(1.0f), platform::render::MaterialKind::Emissive));
    auto* machine = child->addComponent<platform::anim::AnimatorController>();
    machine->addState("Play",
                      platform::anim::AnimationClip(name, length, platform::anim::WrapMode::ClampForever,
                                                    [](float t, platform::anim::ClipPose& pose) {
                                                        // Scales all three axes alike: 1 at t = 0, 1.5 at t
                                                        // = 0.25.
                                                        pose.setLocalScale("", glm::vec3(1.0f + 2.0f * t));
                                                    }));
    // Off in the template, so the swell does not run until this machine is enabled on a copy.
    machine->setEnabled(false);
}

GameObject* hitEffectTemplate(platform::Engine& engine) {
    GameObject* fx = engine.createTemplate("BulletHit");
    auto* sparks = fx->addComponent<platform::render::ParticleEffect>();
    sparks->duration = 0.2f;
    // No continuous emission: the 16 sparks come from the single burst at time 0.
    sparks->rateOverTime = 0.0f;
    sparks->bursts = {{0.0f, 16}};
    sparks->speed = glm::vec2(1.0f, 3.0f);
    sparks->coneAngle = 40.0f;
    sparks->gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    return fx;
}
}  // namespace

GameObject* buildBulletTemplate(platform::Engine& engine, const BulletTemplateSettings& settings) {
    GameObject* bullet = engine.createTemplate("Bullet");
    bullet->setTag("Bullet");
    bullet->addComponent<platform::render::MeshRenderer>(
        platform::render::MeshFactory::capsule(0.01f, 0.04f, 8, glm::vec4(0.75f, 0.6f, 0.25f, 1.0f)),
        platform::render::Material::make("Bullet"));
    auto* body = bullet->addComponent<platform::physics::PhysicsBody>();
    body->setUseGravity(settings.useGravity);
    auto* flight = bullet->addComponent<BulletFlight>();
    // Gun::switchOnFlight enables it on the copy; left on here, a copy would fly before the rifle
    // releases it.
    flight->setEnabled(false);
    // The effect is a template of its own, not a child of the bullet; without hitEffect,
    // ParticleHit keeps its default.
    if (settings.hitEffect) flight->ParticleHit = hitEffectTemplate(engine);
    // The nearest detector acts last within a step, so its slow motion wins.
    bullet->addComponent<bulletRayHit1>();
    bullet->addComponent<bulletRayHit2>();
    bullet->addComponent<bulletRayHit>();

    // The two sequences are created before the other children so that they become children 0 and
    // 1.
    addMuzzleSequence(engine, bullet, "Muzzle0", 0.01f);
    addMuzzleSequence(engine, bullet, "Muzzle1", 0.01f);
    GameObject* behind = engine.createObject("Behind", bullet);
    // A local offset, so it turns with the bullet: 0.03 up and 0.25 back along the flight.
    behind->transform().setLocalPosition(glm::vec3(0.0f, 0.03f, -0.25f));
    GameObject* point2 = engine.createObject("point2", bullet);
    // Ahead of the bullet and off to one side, again in its own axes.
    point2->transform().setLocalPosition(glm::vec3(0.4f, 0.1f, 0.6f));
    return bullet;
}
