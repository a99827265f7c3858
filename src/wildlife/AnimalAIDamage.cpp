/*
 * Passes hit points lost in DamageManager on to the animal's AnimalAI. Start-up copies the
 * starting health across; each frame then sends the drop since the last one, placed at the player
 * or, without one, at the animal itself.
 */
#include "wildlife/AnimalAIDamage.h"

#include "hunt/DamageManager.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"

void AnimalAIDamage::onStart() {
    health_ = getComponent<DamageManager>();
    kit_ = getComponent<platform::ai::AnimalAI>();
    const DamageManager* health = health_.get();
    platform::ai::AnimalAI* kit = kit_.get();
    if (!health || !kit) return;
    last_ = health->hp;
    kit->settings.startingHealth = static_cast<float>(health->hp);
    kit->setCurrentHealth(static_cast<float>(health->hp));
}

void AnimalAIDamage::onFrame() {
    const DamageManager* health = health_.get();
    platform::ai::AnimalAI* kit = kit_.get();
    if (!health || !kit) return;
    if (health->hp < last_) {
        const platform::GameObject* player = player_.find(engine());
        const glm::vec3 from = player ? player->transform().position() : transform().position();
        kit->takeDamage(static_cast<float>(last_ - health->hp), from);
    }
    // Also follows a rise, which is not passed on: going from 80 to 100 sends nothing, and a later
    // fall to 70 sends 30.
    last_ = health->hp;
}
