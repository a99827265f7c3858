#pragma once

// Trigger and collision pairs between physics steps; private to this folder.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

class btDispatcher;

namespace platform::physics {

class ContactTracker {
public:
    struct Event {
        bool trigger = false;
        bool enter = true;
        Ref<Collider> a;
        Ref<Collider> b;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};            // from b towards a
        glm::vec3 relativeVelocity{0.0f};  // of a relative to b
    };

    // Compares this step's manifolds with the pairs touching after the last
    // step. A new pair needs a point at zero distance or closer; a known pair
    // holds while its manifold keeps any point.
    std::vector<Event> gather(btDispatcher& dispatcher);
    // Ends every pair of a collider leaving the world, without hooks.
    void forget(std::uint32_t colliderId);
    // Runs the hooks; each side is looked up again first.
    static void dispatch(const std::vector<Event>& events);

private:
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint32_t idA = 0;
        std::uint32_t idB = 0;
        bool trigger = false;
    };
    std::unordered_map<std::uint64_t, Pair> touching_;
};

}  // namespace platform::physics
