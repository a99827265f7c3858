#pragma once

#include "hunt/LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/GroundFollower.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "wildlife/Enemy.h"

// The level's first animal, held still with its head on the main camera's
// line of sight `distance` ahead, so that the aim ray rests on it whatever
// the ground below the vantage point. False when the scene has no such animal.
inline bool placeOnTheLineOfSight(platform::Engine& engine, float distance) {
    const LevelsContoller* setup = LevelsContoller::instance.get();
    platform::GameObject* eye = engine.find("FPSCamera");
    if (!setup || setup->Animals.empty() || !eye) return false;
    platform::GameObject* animal = setup->Animals.front().get();
    if (!animal) return false;
    if (auto* walk = animal->getComponent<Enemy>()) walk->setEnabled(false);
    if (auto* mover = animal->getComponent<platform::physics::CapsuleMover>()) mover->setEnabled(false);
    // An animal on the AI kit: without its brain, its agent and its feet on
    // the ground it stays where it is put.
    if (auto* kit = animal->getComponent<platform::ai::AnimalAI>()) kit->setEnabled(false);
    if (auto* agent = animal->getComponent<platform::nav::NavAgent>()) agent->setEnabled(false);
    if (auto* feet = animal->getComponent<platform::ai::GroundFollower>()) feet->setEnabled(false);
    for (auto* c : animal->getComponentsInChildren<platform::physics::Collider>()) {
        if (!c->gameObject().compareTag("Head")) continue;
        const glm::vec3 aim = eye->transform().position() + eye->transform().forward() * distance;
        animal->transform().setPosition(aim - (c->bounds().centre - animal->transform().position()));
        return true;
    }
    return false;
}
