#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "wildlife/PlayerFinder.h"

namespace platform::ai {
class AnimalAI;
}
namespace platform::nav {
class NavAgent;
}

// A passive animal that gives way to its aggressive model once the player
// comes closer than max_followdistance (strictly less): the model is copied
// in at its position and rotation and it is removed at the end of that frame.
// The swap happens once. The copy takes over the animal's hit points (its
// DamageManager's, when both carry one) and its entry in the level's list of
// animals, so a wounded animal stays wounded and stays counted.
class ChangeAi : public platform::ComponentOf<ChangeAi> {
public:
    platform::ObjectRef AggrasiveModel;
    // The player's object, refreshed every frame.
    platform::ObjectRef Target;
    float max_followdistance = 25.0f;

    void InstiateAggrasiveAnimal();
    // Called when the animal leaves every camera's view; nothing happens.
    void OnBecameInvisible() {}

    void onStart() override;
    void onFrame() override;

private:
    platform::Ref<platform::nav::NavAgent> navAgent;
    platform::Ref<platform::ai::AnimalAI> animalAi;
    float distance = 0.0f;
    PlayerFinder player_;
};
