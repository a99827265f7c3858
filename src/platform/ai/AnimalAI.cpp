#include "platform/ai/AnimalAI.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/nav/NavAgent.h"

namespace platform::ai {
namespace {

// Draws per wander decision before the animal gives up and grazes again.
constexpr int kWanderTries = 4;

}  // namespace

void AnimalAI::setCurrentHealth(float health) {
    health_ = health;
    healthSet_ = true;
}

void AnimalAI::onStart() {
    agent_ = getComponent<nav::NavAgent>();
    clips_ = getComponent<anim::ClipPlayer>();
    home_ = transform().position();
    if (!healthSet_) setCurrentHealth(startingHealth);
    if (health_ <= 0.0f) {
        enter(AnimalState::Dead);
    } else {
        enter(AnimalState::Graze);
    }
}

void AnimalAI::takeDamage(float amount, const glm::vec3& from) {
    if (state_ == AnimalState::Dead || !(amount > 0.0f)) return;
    if (!healthSet_) setCurrentHealth(startingHealth);
    health_ -= amount;
    if (health_ <= 0.0f) {
        enter(AnimalState::Dead);
        return;
    }
    fleeFrom_ = from;
    enter(AnimalState::Flee);
}

void AnimalAI::enter(AnimalState state) {
    state_ = state;
    hasTarget_ = false;
    nav::NavAgent* agent = agent_.get();
    switch (state) {
        case AnimalState::Graze:
            timer_ = Random::range(minGrazeTime, std::max(minGrazeTime, maxGrazeTime));
            if (agent) agent->setIsStopped(true);
            fade(idleClip);
            break;
        case AnimalState::Wander:
            timer_ = 0.0f;
            setSpeed(walkSpeed);
            pickWanderTarget();
            fade(walkClip);
            break;
        case AnimalState::Flee: {
            timer_ = fleeTime;
            setSpeed(runSpeed);
            glm::vec3 away = transform().position() - fleeFrom_;
            away.y = 0.0f;
            if (glm::dot(away, away) < 1e-6f) away = transform().forward();
            away.y = 0.0f;
            const float len = glm::length(away);
            away = len > 1e-6f ? away / len : glm::vec3(0, 0, 1);
            if (agent) {
                agent->setIsStopped(false);
                hasTarget_ = agent->setDestination(transform().position() + away * fleeDistance);
            }
            fade(runClip);
            break;
        }
        case AnimalState::Dead:
            timer_ = 0.0f;
            if (agent) {
                agent->setIsStopped(true);
                agent->resetPath();
            }
            fade(deathClip);
            break;
    }
}

void AnimalAI::pickWanderTarget() {
    nav::NavAgent* agent = agent_.get();
    if (!agent) return;
    agent->setIsStopped(false);
    for (int i = 0; i < kWanderTries && !hasTarget_; ++i) {
        const glm::vec2 d = Random::insideUnitCircle() * wanderRadius;
        hasTarget_ = agent->setDestination(home_ + glm::vec3(d.x, 0.0f, d.y));
    }
}

void AnimalAI::onFrame() {
    const float dt = Time::deltaTime();
    nav::NavAgent* agent = agent_.get();
    switch (state_) {
        case AnimalState::Graze:
            timer_ -= dt;
            if (timer_ <= 0.0f) enter(AnimalState::Wander);
            break;
        case AnimalState::Wander: {
            timer_ += dt;
            // A walk that cannot start, or takes far longer than the straight
            // way there, ends in grazing rather than in pushing forever.
            const float patience = 5.0f + 4.0f * wanderRadius / std::max(0.1f, walkSpeed);
            if (!hasTarget_ || !agent || timer_ > patience) {
                enter(AnimalState::Graze);
                break;
            }
            if (agent->hasPath() && !agent->pathPending() &&
                agent->remainingDistance() <= std::max(agent->stoppingDistance(), arriveDistance)) {
                enter(AnimalState::Graze);
            }
            break;
        }
        case AnimalState::Flee:
            timer_ -= dt;
            if (timer_ <= 0.0f) enter(AnimalState::Graze);
            break;
        case AnimalState::Dead:
            break;
    }
}

void AnimalAI::setSpeed(float speed) const {
    if (nav::NavAgent* agent = agent_.get()) agent->setSpeed(speed);
}

void AnimalAI::fade(const std::string& clip) const {
    anim::ClipPlayer* player = clips_.get();
    if (player && !clip.empty() && player->hasClip(clip)) player->crossFade(clip);
}

}  // namespace platform::ai
