/*
 * Keeps one health figure and runs the death steps when it is used up. Damage and ApplyDamage each
 * handle sound and bar in their own way, and receiveAttack adds the blood overlay before going
 * through ApplyDamage. All three end in takeHealth, which subtracts, redraws the bar and calls
 * Death. Death then branches on the object's tag, and only the player's branch sets the flag that
 * takeHealth tests.
 */
#include "wildlife/DamageCharacter.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/ObjectiveHandler.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

using platform::GameObject;

void DamageCharacter::onStart() {
    PlayerDied = false;
    currentHealth = TotalHealth;
    if (auto* bar = HealthBar.get()) bar->setFillAmount(currentHealth / TotalHealth);
}

void DamageCharacter::playOnce(const std::shared_ptr<platform::audio::AudioClip>& clip) const {
    if (!clip) return;
    if (auto* source = audioSource.get()) source->playOneShot(clip);
}

void DamageCharacter::showContainer(bool shown) const {
    if (auto* bar = HealthBar.get()) {
        if (platform::Transform* parent = bar->transform().parent()) parent->gameObject().setActive(shown);
    }
}

void DamageCharacter::takeHealth(float damage) {
    currentHealth -= damage;
    if (auto* bar = HealthBar.get()) bar->setFillAmount(currentHealth / TotalHealth);
    // From 100 health, two hits of 60 leave 40 and then -20, so the second one calls Death.
    // PlayerDied stops later hits from failing the level again.
    if (currentHealth <= 0.0f && !PlayerDied) Death();
}

void DamageCharacter::ApplyDamage(float damage) {
    // Only the player's hits sound here, while Damage plays hitsound whatever the tag.
    if (gameObject().compareTag("Player")) playOnce(hitsound);
    showContainer(true);
    takeHealth(damage);
}

void DamageCharacter::receiveAttack(float damage) {
    if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) {
        if (GameObject* overlay = ui->BloodImage.get()) {
            overlay->setActive(true);
            // The delayed call holds its own copy of the reference instead of this component, and
            // it skips an overlay that is gone by then.
            const platform::ObjectRef shown = ui->BloodImage;
            invoke("HideBloodImage", 1.0f, [shown] {
                if (GameObject* o = shown.get()) o->setActive(false);
            });
        }
    }
    ApplyDamage(damage);
}

void DamageCharacter::Damage(float damage) {
    playOnce(hitsound);
    showContainer(true);
    const std::string& name = gameObject().name();
    // A case-sensitive search anywhere in the name, so "Lion_2" matches and "lion" does not.
    if (name.find("Lion") != std::string::npos) {
        if (auto* animator = getComponent<platform::anim::AnimatorController>()) animator->setTrigger("Hit");
    }
    if (name.find("Tiger") != std::string::npos) platform::Log::info("its tiger man");
    takeHealth(damage);
}

void DamageCharacter::Death() {
    showContainer(false);
    if (GameObject* death = DeathObject.get()) {
        const glm::vec3 position = transform().position();
        const glm::quat rotation = transform().rotation();
        engine().instantiate(*death, nullptr, &position, &rotation);
        // Takes effect at the end of the frame; the steps below still run.
        engine().destroy(&gameObject());
    }
    if (gameObject().compareTag("Player")) {
        playOnce(deadSound);
        if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) ui->Level_Failed();
        PlayerDied = true;
        // After the report, so the failure panel sits over a paused game.
        platform::Time::setTimeScale(0.0f);
    }
    if (gameObject().compareTag("Enemy")) {
        // Without a tracker the kill goes uncounted, but the sound still plays.
        if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) tracker->EnemyKilled();
        playOnce(deadSound);
    }
}

void DamageCharacter::Fail() {
    if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) ui->Level_Failed();
}
