#pragma once

#include <string>

#include "platform/anim/AnimationClip.h"
#include "scenes/animals/AnimalBodyPlan.h"

// Procedural clips of the animal rig (AnimalRig paths, relative to the
// animal's root), posing each bone relative to its rest pose so that the same
// clip fits every copy. Larger animals take longer strides.
class AnimalClips {
public:
    // Seconds of one run cycle for an animal of this size.
    static float stride(float size);

    // Looping trot (or a biped's stride): legs swing in diagonal pairs, the
    // body bobs twice a cycle, the head nods and the tail sways.
    static platform::anim::AnimationClip run(const AnimalBodyPlan& plan, float size,
                                             std::string name = "Run");
    // Looping amble: the run's leg pattern at a slower cadence and shorter
    // swing, the body barely bobbing.
    static platform::anim::AnimationClip walk(const AnimalBodyPlan& plan, float size,
                                              std::string name = "Walk");
    // Looping watch: the head held high and still but for a quick glance aside
    // late in each cycle, the tail still; a biped rears its head back.
    static platform::anim::AnimationClip alert(const AnimalBodyPlan& plan, float size,
                                               std::string name = "Alert");
    // Once: the strike. The body lunges forwards and dips, the head drives
    // down and snaps back; a quadruped's forelegs rake forwards.
    static platform::anim::AnimationClip attack(const AnimalBodyPlan& plan, float size,
                                                std::string name = "Attack");
    // Looping stand: legs at rest, the head dips as if grazing, the tail swishes.
    static platform::anim::AnimationClip idle(const AnimalBodyPlan& plan, float size,
                                              std::string name = "Idle");
    // Held at the end: the model rolls onto its side (side +1 to the right,
    // -1 to the left) over seconds, legs stiffen and the head drops.
    static platform::anim::AnimationClip death(const AnimalBodyPlan& plan, float size, std::string name,
                                               float side, float seconds);
};
