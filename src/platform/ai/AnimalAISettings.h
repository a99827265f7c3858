#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::audio {
class AudioClip;
}

namespace platform::ai {

// The aggression setting of an AI-kit animal.
//   kShy:    heeds a shot it hears; runs from a hit it sees, from being hurt
//            and from the player close by;
//   kWary:   heeds a shot or a hit; runs only when hurt;
//   kBold:   turns on whoever provokes it (a shot heard, a hit seen, a hurt,
//            the player close by) and attacks, but never harms the player;
//   kHunter: as kBold, and its attacks hurt the player.
inline constexpr int kShy = 0;
inline constexpr int kWary = 1;
inline constexpr int kBold = 2;
inline constexpr int kHunter = 3;

// Everything that makes one kind of kit animal behave as it does; set on the
// template, copied with it. Lengths in world units, times in game seconds.
struct AnimalAISettings {
    float startingHealth = 100.0f;

    // Senses. A shot fired within hearingRadius is heard; a bullet striking
    // within sightRadius is seen, and so is the player within it.
    float hearingRadius = 150.0f;
    float sightRadius = 30.0f;
    // An animal that heeds something watches it this long before it acts,
    // and a heeded shot keeps it watching for alertTime in all.
    float reactionTime = 0.8f;
    float alertTime = 3.0f;

    // Moving.
    float walkSpeed = 1.5f;
    float runSpeed = 6.0f;
    // Degrees per second an animal standing still turns to face something.
    float turnSpeed = 180.0f;
    // Wander targets lie within wanderRadius of the animal's home (where it
    // stood at start); closer than arriveDistance counts as arrived.
    float wanderRadius = 30.0f;
    float minGrazeTime = 3.0f;
    float maxGrazeTime = 8.0f;
    float arriveDistance = 0.5f;

    // Flight: fleeDistance away from the danger, for at most fleeTime.
    float fleeDistance = 25.0f;
    float fleeTime = 6.0f;
    // Kit animals of one herd (the same non-empty name) within herdRadius of
    // one that takes flight run with it, the same way.
    std::string herd;
    float herdRadius = 30.0f;
    // With roamRadius above 0, flight and wander targets stay within it of
    // home; with rangeRadius above 0, within rangeRadius of rangeCentre
    // (both measured across the ground).
    float roamRadius = 0.0f;
    glm::vec3 rangeCentre{0.0f};
    float rangeRadius = 0.0f;

    // Attack. See AnimalAttack for the attack step.
    int aggression = kShy;
    float attackDistance = 2.5f;
    float attackInterval = 1.5f;
    float attackDamage = 10.0f;
    // A charge starts at least this far from its target: an animal provoked
    // closer first backs off to it. 0: it charges from where it is.
    float chargeDistance = 0.0f;
    // With chargeArc above 0, a charge starts only from within chargeArc
    // degrees either side of the way its target faces, so that it comes on in
    // the target's view; an animal outside that keeps watching.
    float chargeArc = 0.0f;
    // Farther than this from its target a chaser gives up.
    float giveUpDistance = 400.0f;
    // At most packSize kit animals chase one target at a time; the others
    // stand and watch until one of them is gone.
    int packSize = 1;
    std::string preyTag = "Prey";
    std::string playerTag = "Player";
    // The attack sound option and its sound; alertSound is the call an
    // animal gives when it turns on something.
    bool attackSound = true;
    std::shared_ptr<audio::AudioClip> attackAudio;
    std::shared_ptr<audio::AudioClip> alertSound;
    // Attack on the run (the running routine deals the damage) rather than
    // standing.
    bool runAttack = false;
    // Clips are cross-faded on the ClipPlayer of the same object; without
    // animations none is played and the standing attack keeps the plain cycle.
    bool useAnimations = true;
    std::string idleClip = "Idle";
    std::string walkClip = "Walk";
    std::string runClip = "Run";
    // While watching or turning on something; idleClip when empty.
    std::string alertClip;
    std::string deathClip = "Death";
    // One is picked at random for each standing attack.
    std::vector<std::string> attackClips{"Attack"};
};

}  // namespace platform::ai
