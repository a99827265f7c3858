/*
 * The kit is looked up anew at each call, so both readings drop to 0 when it is gone.
 */
#include "wildlife/AnimalAIHealth.h"

#include "platform/ai/AnimalAI.h"

float AnimalAIHealth::kitStartingHealth() const {
    const auto* kit = getComponent<platform::ai::AnimalAI>();
    return kit ? kit->settings.startingHealth : 0.0f;
}

float AnimalAIHealth::kitCurrentHealth() const {
    const auto* kit = getComponent<platform::ai::AnimalAI>();
    return kit ? kit->currentHealth() : 0.0f;
}
