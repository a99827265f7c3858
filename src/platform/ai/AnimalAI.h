#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ai/AnimalAISettings.h"
#include "platform/ai/AnimalAttack.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::anim {
class ClipPlayer;
}
namespace platform::audio {
class AudioSource;
}
namespace platform::nav {
class NavAgent;
}

namespace platform::ai {

// What an AI-kit animal is doing.
//   Graze:  stands for a random while, playing the idle clip;
//   Wander: walks to a random point of the navmesh around its home;
//   Alert:  freezes, head up, heeding a shot or a hit; an animal that turned
//           on something faces and watches it here before charging;
//   Flee:   runs from a danger for at most fleeTime (or backs off to its
//           charge distance before charging);
//   Chase:  runs at its target;
//   Attack: stands within attack distance and strikes;
//   Dead:   health at 0; stands still for good.
enum class AnimalState { Graze, Wander, Alert, Flee, Chase, Attack, Dead };

// The animal AI kit's main component: a small state machine over the
// NavAgent on the same object (found at start), with its health and the
// settings of its kind (AnimalAISettings). The home is where the animal stood
// at start. Without an agent, or with the agent off the mesh, the animal keeps
// its states but goes nowhere.
//
// How it decides (aggression: see AnimalAISettings):
//  - a shot it hears makes a shy or wary animal heed it (Alert, frozen where
//    it stood, then Graze after alertTime). A hit it sees (it runs from the
//    shot's line), its own hurt and the player within sight make a shy
//    animal flee away from the danger (a wary one flees only when hurt, else
//    it heeds), and every shy or wary herd mate within herdRadius flees the
//    same way. The flight ends after fleeTime or on arrival; it grazes, and
//    wandering brings it back around its home.
//  - a bold or hunting animal provoked in any of these ways turns on the
//    object carrying the player tag (or on prey within sight, when it has a
//    prey tag): it watches it for reactionTime, giving its call, then
//    charges when fewer than packSize others chase it or, watching too, are
//    nearer to it, and (with a charge arc) when it stands in front of its
//    target; else it keeps watching, and after a while calms down. Provoked
//    closer than chargeDistance, it first backs off that far. Within
//    attackDistance it attacks (AnimalAttack): on the run with the
//    run-attack option, else standing. It gives up beyond giveUpDistance or
//    when its target is gone or dead.
// Flight and wander targets are kept within roamRadius of home, within the
// range (rangeCentre, rangeRadius) and on the navmesh.
class AnimalAI : public ComponentOf<AnimalAI> {
public:
    AnimalAISettings settings;

    // settings.startingHealth until the first damage or set.
    float currentHealth() const { return healthSet_ ? health_ : settings.startingHealth; }
    void setCurrentHealth(float health);
    bool isDead() const { return state_ == AnimalState::Dead; }
    AnimalState state() const { return state_; }
    const glm::vec3& home() const { return home_; }
    // Seconds left in Graze, Alert or Flee.
    float stateTimeLeft() const { return timer_; }
    // What it watches to charge, chases or attacks; null otherwise.
    GameObject* target() const;

    // Takes amount from the health; at 0 or below the animal dies. A living
    // animal is hurt from `from`: it flees directly away (horizontally), or
    // turns on the player when bold. No effect once dead or for a
    // non-positive amount.
    void takeDamage(float amount, const glm::vec3& from);
    // The news of a shot (AnimalRoster): fired at origin, struck at point.
    void hearShot(const glm::vec3& origin);
    void seeHit(const glm::vec3& point, const glm::vec3& origin);
    // Turns on target as a provoked animal does, whatever its aggression:
    // watches, then chases and attacks it.
    void hunt(GameObject& target);

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

private:
    void enter(AnimalState state);
    void provoke(const glm::vec3& from);
    void heed();
    bool fleeing() const;
    void takeFlight(const glm::vec3& danger);
    // The herd mates within reach that would run with it, and their middle
    // (its own position among them).
    glm::vec3 herdAround(std::vector<AnimalAI*>& mates) const;
    void fleeWith(const std::vector<AnimalAI*>& mates, const glm::vec3& away);
    void flee(const glm::vec3& away);
    bool aimFlight(glm::vec3 away, float distance);
    void backOff(const GameObject& from);
    void tryCharge();
    void lookAround(float dt);
    void chase(float dt);
    void strikeStanding(float dt);
    void wander();
    bool mayCharge(const GameObject& target) const;
    bool targetDown(const GameObject& target) const;
    GameObject* player();
    AnimalAttack::Context attackContext(GameObject& target) const;
    glm::vec3 inRange(glm::vec3 point) const;
    void face(const glm::vec3& point, float dt);
    void setSpeed(float speed) const;
    void fade(const std::string& clip) const;
    void call() const;
    bool arrived() const;

    Ref<nav::NavAgent> agent_;
    Ref<anim::ClipPlayer> clips_;
    Ref<audio::AudioSource> voice_;
    ObjectRef player_;
    ObjectRef target_;
    AnimalAttack attack_;
    AnimalState state_ = AnimalState::Graze;
    float health_ = 100.0f;
    bool healthSet_ = false;
    float timer_ = 0.0f;
    float patience_ = 0.0f;
    float lookTimer_ = 0.0f;
    bool hasTarget_ = false;
    bool huntPending_ = false;
    bool chargeAfterFlight_ = false;
    glm::vec3 home_{0.0f};
    glm::vec3 chaseGoal_{0.0f};
};

}  // namespace platform::ai
