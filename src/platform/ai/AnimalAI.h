#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform::anim {
class ClipPlayer;
}
namespace platform::nav {
class NavAgent;
}

namespace platform::ai {

// What an AI-kit animal is doing.
//   Graze: stands for a random while, playing idleClip;
//   Wander: walks to a random point of the navmesh around its home;
//   Flee: runs away from where it was hurt for fleeTime seconds;
//   Dead: health at 0; stands still for good.
enum class AnimalState { Graze, Wander, Flee, Dead };

// The animal AI kit's main component: health, and wander / graze / flee over
// the navmesh through the NavAgent on the same object (found at start). The
// home is where the animal stood at start; wander targets lie within
// wanderRadius of it. Without an agent, or with the agent off the mesh, the
// animal keeps its state but goes nowhere.
//
// Clips (idleClip, walkClip, runClip, deathClip) are cross-faded on the
// ClipPlayer of the same object when it has them; empty or unknown names are
// skipped.
class AnimalAI : public ComponentOf<AnimalAI> {
  public:
    float startingHealth = 100.0f;
    float wanderRadius = 30.0f;
    float walkSpeed = 1.5f;
    float runSpeed = 6.0f;
    float minGrazeTime = 3.0f;
    float maxGrazeTime = 8.0f;
    float fleeDistance = 25.0f;
    float fleeTime = 6.0f;
    // Closer than this to the wander target counts as arrived.
    float arriveDistance = 0.5f;
    std::string idleClip = "Idle";
    std::string walkClip = "Walk";
    std::string runClip = "Run";
    std::string deathClip = "Death";

    // startingHealth until the first damage or set.
    float currentHealth() const { return healthSet_ ? health_ : startingHealth; }
    void setCurrentHealth(float health);
    bool isDead() const { return state_ == AnimalState::Dead; }
    AnimalState state() const { return state_; }
    const glm::vec3& home() const { return home_; }
    // Seconds left in Graze or Flee.
    float stateTimeLeft() const { return timer_; }

    // Takes amount from the health. A living animal flees directly away from
    // `from` (horizontally); at 0 or below it dies. No effect once dead or
    // for a non-positive amount.
    void takeDamage(float amount, const glm::vec3& from);

    void onStart() override;
    void onFrame() override;

  private:
    void enter(AnimalState state);
    void pickWanderTarget();
    void setSpeed(float speed) const;
    void fade(const std::string& clip) const;

    Ref<nav::NavAgent> agent_;
    Ref<anim::ClipPlayer> clips_;
    AnimalState state_ = AnimalState::Graze;
    float health_ = 100.0f;
    bool healthSet_ = false;
    float timer_ = 0.0f;
    bool hasTarget_ = false;
    glm::vec3 home_{0.0f};
    glm::vec3 fleeFrom_{0.0f};
};

}  // namespace platform::ai
