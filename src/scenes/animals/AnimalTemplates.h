#pragma once

#include <vector>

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
class AnimalTemplates {
  public:
    static constexpr int kMoverLayer = 2;
    static constexpr int kDeadBodies = 3;

    static platform::GameObject* build(platform::Engine& engine, AnimalKind kind);
};
