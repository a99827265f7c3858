#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/HeightfieldCollider.h"

// Ground for wandering animals: the whole map, [-200, 200] on x and z.
namespace roaming {

constexpr float kHalfMap = 200.0f;

// Gentle rolling hills, a few metres high.
inline float hills(float x, float z) { return 3.0f * std::sin(x / 25.0f) * std::cos(z / 30.0f) + 1.0f; }

// A heightfield of hills() over the map, one sample per metre.
inline platform::GameObject* layHills(platform::Engine& engine) {
    const int n = static_cast<int>(2.0f * kHalfMap) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            heights.push_back(hills(-kHalfMap + static_cast<float>(c), -kHalfMap + static_cast<float>(r)));
    }
    platform::GameObject* ground = engine.createObject("Terrain");
    ground->setTag("scene");
    ground->transform().setPosition({-kHalfMap, 0.0f, -kHalfMap});
    ground->addComponent<platform::physics::HeightfieldCollider>()->setHeights(n, n, 1.0f,
                                                                               std::move(heights));
    return ground;
}

// A flat slab whose top is at y = top.
inline platform::GameObject* layFloor(platform::Engine& engine, float top = 0.0f, int layer = 0) {
    platform::GameObject* floor = engine.createObject("Floor");
    floor->setLayer(layer);
    floor->transform().setPosition({0.0f, top - 0.5f, 0.0f});
    floor->addComponent<platform::physics::BoxCollider>(glm::vec3(2.0f * kHalfMap, 1.0f, 2.0f * kHalfMap));
    return floor;
}

// An upright capsule 1.6 high standing on its object's origin.
inline platform::physics::CapsuleMover* addCapsule(platform::GameObject& o) {
    auto* mover = o.addComponent<platform::physics::CapsuleMover>();
    mover->setRadius(0.4f);
    mover->setHeight(1.6f);
    mover->setCentre({0.0f, 0.8f, 0.0f});
    return mover;
}

}  // namespace roaming
