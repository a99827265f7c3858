#pragma once

#include "scenes/animals/AnimalBodyPlan.h"
#include "scenes/animals/AnimalRig.h"

// The hit zones of an animal, riding the rig's bones so that they stay on the
// parts the clips move:
//   Skull/"Head"   box collider over the head, tagged "Head", Hit_Head;
//   Torso/"Body"   box collider over the body, Hit_Body;
//   Skull/"Brain", Torso/"Heart", Torso/"Lungs"   sphere colliders inside
//            head and chest, tagged as named, Hit_Brain / Hit_Heart /
//            Hit_Lungs; the first child of each, "Marker", is a small
//            emissive sphere, inactive until thermal vision shows it.
// Zones lie on kZoneLayer, which every aim and bullet ray sees and which the
// player's capsule passes through (an animal at the player never shoves the
// player off the vantage point); the markers on kMarkerLayer, so that a
// camera can draw them over the body.
class AnimalZones {
public:
    static constexpr int kZoneLayer = 10;
    static constexpr int kMarkerLayer = 9;

    static void build(const AnimalRig& rig, const AnimalBodyPlan& plan, float size);
};
