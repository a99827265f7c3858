/*
 * Runs a chase and bite once a frame: find the player, measure, steer the agent, test the reach,
 * turn and time the next attack. onFrame returns early without a player, when dead and when out of
 * reach. An attack outlasts its frame: it silences the bark and books re_oncollider and
 * re_offcollider, which switch the collider later. The audio source is shared between the frame
 * step and re_offcollider.
 */
#include "wildlife/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

constexpr float kTurnRate = 6.0f;
constexpr float kColliderOn = 0.5f;
constexpr float kColliderOff = 1.5f;
constexpr float kAttackVolume = 0.6f;

// Interpolation between two angles in degrees along the shorter arc, t clamped to 0..1.
float lerpAngle(float from, float to, float t) {
    // fmod keeps the sign of its first argument, so the corrections bring delta to at most 180
    // either way. From 350 to 10 it is -340, then 20. The result is not wrapped: at t = 1 it is
    // 370.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void PrisonDogcontroller::onStart() {
    animator = getComponent<platform::anim::AnimatorController>();
    navAgent = getComponent<platform::nav::NavAgent>();
    audio = getComponent<platform::audio::AudioSource>();
}

void PrisonDogcontroller::onFrame() {
    platform::GameObject* player = player_.find(engine());
    Target = player;
    if (!player) return;
    const glm::vec3 goal = player->transform().position();
    distance = glm::distance(goal, transform().position());
    platform::nav::NavAgent* agent = navAgent.get();
    if (dead) {
        // The enabled test makes the shutdown happen once, not on every frame after death.
        if (agent && agent->enabled()) {
            agent->stop();
            agent->setEnabled(false);
        }
        return;
    }
    if (distance < max_followdistance) {
        if (agent && !agent->enabled()) agent->setEnabled(true);
        if (agent) {
            // Set before the reach test below, which reads the distance back from the agent.
            agent->setStoppingDistance(navstopdistance);
            agent->setDestination(goal);
            if (platform::anim::AnimatorController* a = animator.get()) {
                a->setFloat("speed",
                            agent->speed() > 0.0f ? glm::length(agent->velocity()) / agent->speed() : 0.0f);
            }
        }
    }
    // Without an agent there is no reach and so no attack.
    canPunch = agent && distance <= agent->stoppingDistance();
    if (canPunch) UpdateRotation();
    if (!canPunch) {
        punch = false;
        return;
    }
    // The comparison is strict, and the timer grows only in frames that do not strike. With
    // punchRate 1 and frames of 0.25 s, five frames bring it to 1.25 and the sixth attacks.
    if (rate > punchRate) {
        rate = 0.0f;
        punch = true;
    } else {
        rate += platform::Time::deltaTime();
    }
    if (!punch) return;
    punch = false;
    if (platform::audio::AudioSource* source = audio.get()) {
        source->clip = nullptr;
        source->loop = false;
        source->stop();
    }
    if (platform::anim::AnimatorController* a = animator.get()) a->setTrigger("Attack");
    // Both delays count from this frame, so the collider is on for one second, from 0.5 to 1.5.
    invoke("re_offcollider", kColliderOff, [this] { re_offcollider(); });
    invoke("re_oncollider", kColliderOn, [this] { re_oncollider(); });
    if (platform::audio::AudioSource* source = audio.get()) source->playOneShot(attacksound, kAttackVolume);
}

void PrisonDogcontroller::UpdateRotation() {
    const platform::GameObject* player = Target.get();
    if (!player) return;
    const glm::vec3 to = player->transform().position() - transform().position();
    // Directly above or below the player there is no heading; atan2(0, 0) would turn the animal
    // towards +Z.
    if (std::hypot(to.x, to.z) < 1e-5f) return;
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const glm::vec3 euler = transform().eulerAngles();
    const float yaw = lerpAngle(euler.y, wanted, platform::Time::deltaTime() * kTurnRate);
    transform().setEulerAngles({euler.x, yaw, euler.z});
}

void PrisonDogcontroller::re_oncollider() {
    if (platform::physics::CapsuleCollider* c = enemycol.get()) c->setEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (platform::physics::CapsuleCollider* c = enemycol.get()) c->setEnabled(false);
    if (platform::audio::AudioSource* source = audio.get()) {
        // The attack cleared both clip and loop, so they are set again before playing.
        source->clip = barksound;
        source->loop = true;
        source->play();
    }
}
