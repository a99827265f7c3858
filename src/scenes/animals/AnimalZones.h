#pragma once

#include "scenes/animals/AnimalBodyPlan.h"
#include "scenes/animals/AnimalRig.h"

namespace platform {
class GameObject;
}

// The hit zones of an animal, direct children of its root, placed over the
// model of the rig:
//   "Head"   box collider over the skull, tagged "Head";
//   "Body"   box collider over the torso;
//   "Brain", "Heart", "Lungs"   sphere colliders inside head and chest, tagged
//            as named; the first child of each, "Marker", is a small emissive
//            sphere, inactive until thermal vision shows it.
// Zones lie on kZoneLayer, which every aim and bullet ray sees; the markers on
// kMarkerLayer, so that a camera can draw them over the body.
class AnimalZones {
  public:
    static constexpr int kZoneLayer = 0;
    static constexpr int kMarkerLayer = 9;

    static void build(platform::GameObject& root, const AnimalRig& rig, const AnimalBodyPlan& plan,
                      float size);
};
