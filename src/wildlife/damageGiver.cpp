/*
 * Hurts a player who enters the trigger and flashes the blood overlay. onStart takes the overlay
 * from the "GameController" object, and onTriggerEnter shows it, books HideImage and passes
 * DamageHealth to the player's DamageCharacter.
 */
#include "wildlife/damageGiver.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Contact.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "wildlife/DamageCharacter.h"

namespace {
constexpr float kOverlaySeconds = 1.0f;
}

void damageGiver::onStart() {
    if (platform::GameObject* controller = engine().findWithTag("GameController")) {
        // Without a controller or its handler, DamageImage stays as it was set.
        if (const auto* ui = controller->getComponent<GamePlay_UI_Handler>()) DamageImage = ui->BloodImage;
    }
}

void damageGiver::onTriggerEnter(const platform::Contact& contact) {
    platform::GameObject* other = contact.other.get();
    if (!other || !other->compareTag("Player")) return;
    if (platform::GameObject* overlay = DamageImage.get()) overlay->setActive(true);
    invoke("HideImage", kOverlaySeconds, [this] { HideImage(); });
    // The overlay is already showing by now, even for a player without this component.
    if (auto* health = other->getComponent<DamageCharacter>())
        health->ApplyDamage(static_cast<float>(DamageHealth));
}

void damageGiver::HideImage() {
    if (platform::GameObject* overlay = DamageImage.get()) overlay->setActive(false);
}

void damageGiver::onDestroy() { platform::Log::info("Script was destroyed"); }
