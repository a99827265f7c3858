/*
 * Takes an animal from its first hit to its replacement by a body. Hits lower hp; death follows
 * either at once, from the overload with a zone code, or from the frame hook, which calls Dead
 * while hp is 0 or less and the object still runs. Dead counts the kill, tells the flow
 * controller, tries to swap in the body and passes points to the score display. The kill counter
 * is static and so shared by all animals.
 */
#include "hunt/DamageManager.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/ScoreDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"

using platform::GameObject;
using platform::Transform;

int DamageManager::KilledAnimal = 0;

namespace {
const platform::StaticState::Registration registration(&DamageManager::resetStatics);
}  // namespace

void DamageManager::resetStatics() { KilledAnimal = 0; }

void DamageManager::ApplyDamage(int damage, glm::vec3 velosity, float distance, int suffix) {
    // Tested before the damage too, so a hit on a dead animal cannot start another death.
    if (hp < 1) return;
    ApplyDamage(damage, velosity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, glm::vec3 /*velosity*/, float distance) {
    if (hp < 1) return;
    // hp may go below 0; a hit of 80 at 50 leaves -30, which counts as dead like 0.
    hp -= damage;
    distancedamage = distance;
}

void DamageManager::onStart() { isDead = false; }

void DamageManager::onFrame() {
    if (hp <= 0) Dead(platform::Random::range(0, static_cast<int>(deadbody.size())));
}

bool DamageManager::hasLiveTemplate() const {
    for (const platform::ObjectRef& body : deadbody) {
        if (body) return true;
    }
    return false;
}

void DamageManager::Dead(int suffix) {
    // Dead can run again while no body is placed; the flag keeps the count to one. The counter
    // goes up first because Complete_level compares it with the target.
    if (!isDead) {
        ++KilledAnimal;
        if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) ui->Complete_level();
        isDead = true;
    }
    GameObject& self = gameObject();
    // A code out of range and an empty entry both give null.
    GameObject* body = suffix >= 0 && suffix < static_cast<int>(deadbody.size())
                           ? deadbody[static_cast<std::size_t>(suffix)].get()
                           : nullptr;
    if (body) {
        const glm::vec3 position = transform().position();
        const glm::quat rotation = transform().rotation();
        GameObject* copy = engine().instantiate(*body, nullptr, &position, &rotation);
        // The pose is copied while the animal is still in place, so the body starts exactly as it
        // stood.
        CopyTransformsRecurse(transform(), *copy);
        engine().destroy(copy, kBodyLifetime);
        engine().destroy(&self, kCorpseRemoval);
        // Switched off now, as the removal itself is 1 s away.
        self.setActive(false);
    } else if (!hasLiveTemplate() && self.activeSelf()) {
        // Nothing to swap in, ever: the frame hook would retry for good.
        engine().destroy(&self, kCorpseRemoval);
        self.setActive(false);
    }
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    // With a Score of 10, code 2 reports 50 and other codes 10.
    const int points = suffix == 2 ? Score * 5 : Score;
    if (ScoreDisplay* display = engine().findObjectOfType<ScoreDisplay>())
        display->AddScore(points, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const Transform& src, GameObject& dst) {
    // Parent before children: moving the parent afterwards would carry the children off the poses
    // they were given.
    dst.transform().setPositionAndRotation(src.position(), src.rotation());
    Transform& to = dst.transform();
    for (std::size_t i = 0; i < to.childCount(); ++i) {
        GameObject& child = to.child(i).gameObject();
        for (std::size_t j = 0; j < src.childCount(); ++j) {
            const Transform& namesake = src.child(j);
            if (namesake.gameObject().name() == child.name()) {
                CopyTransformsRecurse(namesake, child);
                // The first namesake wins if src has several children of that name.
                break;
            }
        }
    }
}
