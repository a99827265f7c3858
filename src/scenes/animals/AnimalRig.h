#pragma once

#include <array>

namespace platform {
class GameObject;
}

// The named transforms of an animal model, under the animal's root:
//   Model                  the model root (carries the skinned renderer)
//   Model/Torso            body; Neck and Tail hang from it
//   Model/Torso/Neck/Skull head
//   Model/Torso/Tail
//   Model/LegFL, LegFR, LegBL, LegBR   legs (a biped's front pair are arms)
// Clips pose these by path, and a dead body built on the same names takes
// the living animal's pose.
struct AnimalRig {
    static constexpr const char* kModel = "Model";
    static constexpr const char* kTorso = "Model/Torso";
    static constexpr const char* kNeck = "Model/Torso/Neck";
    static constexpr const char* kSkull = "Model/Torso/Neck/Skull";
    static constexpr const char* kTail = "Model/Torso/Tail";
    static constexpr std::array<const char*, 4> kLegs{"Model/LegFL", "Model/LegFR", "Model/LegBL",
                                                      "Model/LegBR"};

    platform::GameObject* model = nullptr;
    platform::GameObject* torso = nullptr;
    platform::GameObject* neck = nullptr;
    platform::GameObject* skull = nullptr;
    platform::GameObject* tail = nullptr;
    std::array<platform::GameObject*, 4> legs{};
};
