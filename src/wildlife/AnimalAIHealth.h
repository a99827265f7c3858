#pragma once

#include "platform/core/Component.h"
#include "wildlife/AnimalKitHealth.h"

// Lets the health bar read the AI kit's health: sits beside the kit's main
// component (platform::ai::AnimalAI) and reports its starting and current
// health; 0 for both when the object carries no kit.
class AnimalAIHealth : public platform::ComponentOf<AnimalAIHealth>, public AnimalKitHealth {
public:
    float kitStartingHealth() const override;
    float kitCurrentHealth() const override;
};
