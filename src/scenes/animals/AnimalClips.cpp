/*
 * Makes the animals' motion from formulas instead of stored keyframes. Each factory works out a
 * few amplitudes from the body plan and size, then returns a clip holding its length, wrap mode
 * and a function that poses the bones. That function takes t as a fraction of the clip, 0 to 1,
 * and captures plain values by copy, so a clip does not depend on the plan staying alive. Poses
 * are computed from the rest pose and t alone, with no state kept between samples.
 */
#include "scenes/animals/AnimalClips.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/ClipPose.h"
#include "scenes/animals/AnimalRig.h"

namespace {

using platform::anim::AnimationClip;
using platform::anim::ClipPose;
using platform::anim::WrapMode;

constexpr float kTau = glm::two_pi<float>();
const glm::vec3 kX(1.0f, 0.0f, 0.0f);
const glm::vec3 kY(0.0f, 1.0f, 0.0f);
const glm::vec3 kZ(0.0f, 0.0f, 1.0f);

// Turns the bone at path from its rest rotation about its own axis.
void turn(ClipPose& pose, const char* path, const glm::vec3& axis, float degrees) {
    // Starting from rest makes each call absolute, so nothing accumulates over frames. A second
    // turn of the same bone would drop the first, which is why alert multiplies the skull's two
    // rotations itself.
    pose.setLocalRotation(path, pose.restRotation(path) * glm::angleAxis(glm::radians(degrees), axis));
}

// Eases from 0 to 1 with no slope at either end; 0.25 gives about 0.156. The clamp lets callers
// pass times before or after their phase.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The legs of a gait at cycle angle w, leg i phase[i] of a cycle late (a
// biped's hind legs alternate, its arms swing armShare as far), and the
// torso's bob twice a cycle.
void stepLegs(ClipPose& pose, float w, bool biped, float swing, float armShare,
              const std::array<float, 4>& phase, float bob) {
    for (std::size_t i = 0; i < 4; ++i) {
        const float amplitude = (biped && i < 2) ? swing * armShare : swing;
        // Indices 0 and 1 are the front pair. A biped's hind legs get 0 and 0.5 whatever the gait,
        // so the last two entries of phase count only for quadrupeds.
        const float p = biped && i >= 2 ? (i == 2 ? 0.0f : 0.5f) : phase[i];
        turn(pose, AnimalRig::kLegs[i], kX, amplitude * std::sin(w + kTau * p));
    }
    pose.setLocalPosition(AnimalRig::kTorso, pose.restPosition(AnimalRig::kTorso) +
                                                 glm::vec3(0.0f, bob * std::sin(2.0f * w), 0.0f));
}

}  // namespace

// Grows with the square root of size: 1 gives 0.5 s and 4 gives 1 s. The limits take over below
// size 0.36 and above 10.24.
float AnimalClips::stride(float size) { return std::clamp(0.5f * std::sqrt(size), 0.3f, 1.6f); }

AnimationClip AnimalClips::run(const AnimalBodyPlan& plan, float size, std::string name) {
    const bool biped = plan.biped;
    const float swing = plan.legSplay > 0.0f ? 22.0f : (biped ? 34.0f : 30.0f);
    // torso.y is in torso lengths, so multiplying by size turns the bob into metres.
    const float bob = 0.04f * plan.torso.y * size;
    return AnimationClip(std::move(name), stride(size), WrapMode::Loop, [=](float t, ClipPose& pose) {
        // The sines below use whole multiples of w, so the pose at t = 1 equals that at t = 0 and
        // the loop has no jump.
        const float w = kTau * t;
        // Diagonal pairs (front-left with hind-right); a biped's arms barely move.
        stepLegs(pose, w, biped, swing, 0.25f, {0.0f, 0.5f, 0.5f, 0.0f}, bob);
        turn(pose, AnimalRig::kTorso, kZ, (biped ? 3.0f : 1.5f) * std::sin(w));
        turn(pose, AnimalRig::kNeck, kX, 6.0f * std::sin(2.0f * w + 1.0f));
        turn(pose, AnimalRig::kSkull, kX, -3.0f * std::sin(2.0f * w + 1.0f));
        turn(pose, AnimalRig::kTail, kY, 12.0f * std::sin(w));
    });
}

AnimationClip AnimalClips::walk(const AnimalBodyPlan& plan, float size, std::string name) {
    const bool biped = plan.biped;
    const float swing = plan.legSplay > 0.0f ? 14.0f : (biped ? 22.0f : 18.0f);
    const float bob = 0.015f * plan.torso.y * size;
    return AnimationClip(std::move(name), 1.7f * stride(size), WrapMode::Loop, [=](float t, ClipPose& pose) {
        // With the phases below, a quadruped's four legs reach their largest angle at 0.25, 0.75,
        // 0.5 and 0 of the cycle in index order, so no two peak together.
        const float w = kTau * t;
        // A walk lifts one foot at a time: each leg a quarter cycle after the last.
        stepLegs(pose, w, biped, swing, 0.2f, {0.0f, 0.5f, 0.75f, 0.25f}, bob);
        turn(pose, AnimalRig::kTorso, kZ, 0.8f * std::sin(w));
        turn(pose, AnimalRig::kNeck, kX, 4.0f * std::sin(2.0f * w + 0.5f));
        turn(pose, AnimalRig::kSkull, kX, 2.0f * std::sin(2.0f * w));
        turn(pose, AnimalRig::kTail, kY, 8.0f * std::sin(w));
    });
}

AnimationClip AnimalClips::alert(const AnimalBodyPlan& plan, float, std::string name) {
    const bool biped = plan.biped;
    return AnimationClip(std::move(name), 3.0f, WrapMode::Loop, [=](float t, ClipPose& pose) {
        // Frozen, staring; late in each cycle a quick glance aside and back.
        const float glance = std::sin(glm::pi<float>() * std::clamp((t - 0.7f) / 0.25f, 0.0f, 1.0f));
        // A turn of 0 writes the rest rotation, so the clip sets the legs itself instead of
        // relying on the pose they were in before.
        for (const char* leg : AnimalRig::kLegs) turn(pose, leg, kX, 0.0f);
        pose.setLocalPosition(AnimalRig::kTorso, pose.restPosition(AnimalRig::kTorso));
        turn(pose, AnimalRig::kTorso, kZ, 0.0f);
        turn(pose, AnimalRig::kNeck, kX, biped ? -18.0f : -22.0f);
        pose.setLocalRotation(AnimalRig::kSkull,
                              pose.restRotation(AnimalRig::kSkull) *
                                  glm::angleAxis(glm::radians(biped ? -30.0f : -12.0f), kX) *
                                  glm::angleAxis(glm::radians(12.0f * glance), kY));
        turn(pose, AnimalRig::kTail, kX, biped ? 4.0f : -14.0f);
    });
}

AnimationClip AnimalClips::attack(const AnimalBodyPlan& plan, float size, std::string name) {
    const bool biped = plan.biped;
    const float reach = 0.18f * size;
    return AnimationClip(std::move(name), 0.8f, WrapMode::Once, [=](float t, ClipPose& pose) {
        // Wind up over the first third, strike at the middle, recover.
        const float wind = smooth(t / 0.35f) * (1.0f - smooth((t - 0.35f) / 0.15f));
        // Wind peaks at 0.35 and is gone by 0.5, just as strike reaches 1; strike holds until 0.6
        // and fades out by 1, so the clip ends at rest. For size 1, reach is 0.18: the torso first
        // draws back 0.054, then lunges 0.18 forwards and dips 0.027.
        const float strike = smooth((t - 0.35f) / 0.15f) * (1.0f - smooth((t - 0.6f) / 0.4f));
        pose.setLocalPosition(AnimalRig::kTorso,
                              pose.restPosition(AnimalRig::kTorso) +
                                  glm::vec3(0.0f, -0.15f * reach * strike, reach * (strike - 0.3f * wind)));
        turn(pose, AnimalRig::kTorso, kX, 8.0f * strike - 6.0f * wind);
        turn(pose, AnimalRig::kNeck, kX, 26.0f * strike - 18.0f * wind);
        turn(pose, AnimalRig::kSkull, kX, (biped ? 20.0f : 12.0f) * strike - 14.0f * wind);
        for (std::size_t i = 0; i < 4; ++i) {
            const bool front = i < 2;
            // Negative angles swing a leg forwards, so the forelegs draw back in the wind-up and
            // rake forwards in the strike. A biped's arms stay at rest.
            const float rake = front && !biped ? -40.0f * strike + 20.0f * wind : 0.0f;
            turn(pose, AnimalRig::kLegs[i], kX, front ? rake : 10.0f * strike);
        }
        turn(pose, AnimalRig::kTail, kX, -12.0f * strike);
    });
}

AnimationClip AnimalClips::idle(const AnimalBodyPlan&, float, std::string name) {
    return AnimationClip(std::move(name), 4.0f, WrapMode::Loop, [](float t, ClipPose& pose) {
        const float w = kTau * t;
        for (const char* leg : AnimalRig::kLegs) turn(pose, leg, kX, 0.0f);
        pose.setLocalPosition(AnimalRig::kTorso, pose.restPosition(AnimalRig::kTorso));
        turn(pose, AnimalRig::kTorso, kZ, 0.0f);
        // The head dips for the middle of the cycle and comes back up.
        const float dip = smooth((0.5f - 0.5f * std::cos(w)) * 1.4f - 0.2f);
        // The scaled cosine runs from -0.2 to 1.2 and smooth cuts off both ends, so the head
        // pauses while up and while down instead of turning round at once. At t = 0.25 dip is 0.5.
        turn(pose, AnimalRig::kNeck, kX, 14.0f * dip);
        turn(pose, AnimalRig::kSkull, kX, 10.0f * dip + 3.0f * std::sin(3.0f * w));
        turn(pose, AnimalRig::kTail, kY, 18.0f * std::sin(2.0f * w));
    });
}

AnimationClip AnimalClips::death(const AnimalBodyPlan& plan, float size, std::string name, float side,
                                 float seconds) {
    // Lying on its side, the body rests on its flank: half the torso's width up.
    const float lift = 0.5f * plan.torso.x * size;
    // The fall is complete at t = 0.87, and a half sine from 0.8 to 1 takes back up to 0.04: at t
    // = 0.9, e is 0.96 and the roll 86.4 degrees. At t = 1 the sine is back to zero, so the held
    // pose is a full 90 degrees.
    return AnimationClip(std::move(name), seconds, WrapMode::ClampForever, [=](float t, ClipPose& pose) {
        // Falls with a little bounce at the end.
        const float e =
            smooth(t * 1.15f) - 0.04f * std::sin(std::clamp((t - 0.8f) * 5.0f, 0.0f, 1.0f) * kTau * 0.5f);
        pose.setLocalRotation(AnimalRig::kModel, pose.restRotation(AnimalRig::kModel) *
                                                     glm::angleAxis(glm::radians(-90.0f * side * e), kZ));
        // The roll turns the whole model about its own origin, so the model is raised in step with
        // it to leave the flank, not the body's middle, at ground level.
        pose.setLocalPosition(AnimalRig::kModel,
                              pose.restPosition(AnimalRig::kModel) + glm::vec3(0, lift * e, 0));
        for (std::size_t i = 0; i < 4; ++i) {
            // Opposite signs draw the front and hind legs towards each other.
            turn(pose, AnimalRig::kLegs[i], kX, (i < 2 ? 18.0f : -18.0f) * e);
        }
        turn(pose, AnimalRig::kNeck, kX, 20.0f * e);
        turn(pose, AnimalRig::kTail, kX, -10.0f * e);
    });
}
