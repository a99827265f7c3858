#pragma once

#include <memory>

#include "platform/ai/AttackReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform {
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
namespace ui {
class Image;
}
}  // namespace platform

// Health of the player (tag "Player") or of a simple creature. Damage lowers
// currentHealth (it may go below 0) and updates the fill bar; at 0 or below
// the death handling runs: the player fails the level once and the game
// pauses; a creature tagged "Enemy" reports a kill to the objective tracker
// each time it dies, since it has no died flag.
//
// The bar's container is the parent object of HealthBar. Without a HealthBar
// the container steps are skipped.
class DamageCharacter : public platform::ComponentOf<DamageCharacter>, public platform::ai::AttackReceiver {
public:
    float TotalHealth = 100.0f;
    float currentHealth = 0.0f;
    // Placed in this object's stead on death, when set.
    platform::ObjectRef DeathObject;
    platform::Ref<platform::ui::Image> HealthBar;
    std::shared_ptr<platform::audio::AudioClip> hitsound;
    std::shared_ptr<platform::audio::AudioClip> deadSound;
    platform::Ref<platform::audio::AudioSource> audioSource;
    bool PlayerDied = false;

    // Damage with hit reactions ("Lion": trigger "Hit"; "Tiger": a log line).
    void Damage(float damage);
    // The damage entry of every attack.
    void ApplyDamage(float damage);
    void Death();
    void Fail();
    // An AI-kit animal's strike: ApplyDamage, with the hunt's blood overlay
    // shown for a second as an attack collider's contact shows it.
    void receiveAttack(float damage) override;

    void onStart() override;

private:
    void playOnce(const std::shared_ptr<platform::audio::AudioClip>& clip) const;
    void showContainer(bool shown) const;
    void takeHealth(float damage);
};
