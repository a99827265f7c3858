/*
 * Joins the kit's hunt when enabled and leaves it when disabled; if no player is found, joining
 * waits for the next enable.
 */
#include "wildlife/ChargerClaim.h"

#include "platform/ai/AnimalRoster.h"
#include "platform/core/Engine.h"

void ChargerClaim::onEnable() {
    if (const platform::GameObject* player = player_.find(engine())) {
        platform::ai::AnimalRoster::of(engine()).joinHunt(gameObject(), *player);
    }
}

void ChargerClaim::onDisable() { platform::ai::AnimalRoster::of(engine()).leaveHunt(gameObject()); }
