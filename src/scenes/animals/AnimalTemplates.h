#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "scenes/animals/AnimalKind.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

// Animal templates for the level set-up to copy. A template's root, at its
// feet, carries:
//   ClipPlayer "Idle" and "Run" (AnimalClips), Enemy (wandering), a
//   CapsuleMover, an AudioSource with the animal's call, and DamageManager
//   with three dead-body templates (deadbody 0 and 1 fall to either side,
//   2 collapses where it stood: the zone code of the killing hit picks one).
// Its first child is "Model" (the skinned renderer that thermal vision
// repaints), whose bones carry the hit zones of AnimalZones.
//
// The root lies on kMoverLayer, which no aim or bullet ray sees, so the
// capsule never stands in front of the zones. Dead bodies carry the model
// under the same names (so they take the living pose), a clip player with
// the death clip, dinoDie ("Death") for dinosaurs or DestroyObject
// ("deer_died") for mammals, AnimaldieSound and its AudioSource.
//
// buildKit makes the hunt's animal instead: no Enemy and no capsule, but a
// NavAgent driven by the AI kit (platform::ai::AnimalAI, set from the kind's
// AnimalTemperament, its herd the kind's name), a GroundFollower, the clips
// "Walk", "Alert" and "Attack" beside "Idle" and "Run", AnimalAIHealth,
// AnimalAIDamage and CheckAIWorking. A kind with an aggressive form also
// carries ChangeAi, whose AggrasiveModel is buildAggressive's template.
//
// buildAggressive: the kind's aggressive form, "<Kind> Aggressive", with its
// model (the eyes turned red), zones, hit points and dead bodies (buildKit's
// form shares the passive animal's):
//   a Biter chases with PrisonDogcontroller (NavAgent, AudioSource with its
//   growl as the bark, an AnimatorController "Idle"/"Run" by "speed" and
//   "Attack" on the trigger), holds a charger's place with the kit
//   (ChargerClaim) and bites with "Jaws", a trigger capsule on its skull
//   carrying damageGiver;
//   a Hunter is an AI-kit animal of aggression 3 whose attack step strikes
//   the player (standing with the "Attack" clip, or on the run).
class AnimalTemplates {
public:
    static constexpr int kMoverLayer = 2;
    static constexpr int kDeadBodies = 3;

    static platform::GameObject* build(platform::Engine& engine, AnimalKind kind);

    struct KitOptions {
        // Flight and wander targets stay within rangeRadius of rangeCentre (0: anywhere).
        glm::vec3 rangeCentre{0.0f};
        float rangeRadius = 0.0f;
        // A bold animal's charge starts at least this far from the player,
        // within chargeArc degrees of the player's view (0: from anywhere).
        float chargeDistance = 0.0f;
        float chargeArc = 0.0f;
        // The heightfields the feet follow.
        int groundLayers = platform::physics::Physics::kAllLayers;
    };
    static platform::GameObject* buildKit(platform::Engine& engine, AnimalKind kind,
                                          const KitOptions& options);
    // Null for a kind without an aggressive form.
    static platform::GameObject* buildAggressive(platform::Engine& engine, AnimalKind kind,
                                                 const KitOptions& options);
};
