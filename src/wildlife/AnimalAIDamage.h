#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "wildlife/PlayerFinder.h"

namespace platform::ai {
class AnimalAI;
}
class DamageManager;

// Carries the hits an animal's DamageManager takes to its AI kit (both on the
// same object, found at start): the kit's health starts at the animal's hit
// points and loses what they lose, each loss a hurt from the player, so the
// kit flees or turns on the player as its kind does.
class AnimalAIDamage : public platform::ComponentOf<AnimalAIDamage> {
public:
    void onStart() override;
    void onFrame() override;

private:
    platform::Ref<DamageManager> health_;
    platform::Ref<platform::ai::AnimalAI> kit_;
    int last_ = 0;
    PlayerFinder player_;
};
