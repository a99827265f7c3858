#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class GameObject;
}

// What a player keeping an eye on the animals notices: which of them are
// coming at the player. Fed where the animals stand each frame, it tells a
// threat: an animal closing on the player faster than a walk, or one already
// at the player's feet. It reads only positions a player sees.
class ChargerWatch {
public:
    // Closing faster than this (units per game second) is a charge.
    static constexpr float kChargeSpeed = 2.5f;
    // Nearer than this an animal is a threat whatever it does.
    static constexpr float kAtHand = 15.0f;

    // dt: game seconds since the last look. Animals not in the list are forgotten.
    void observe(const glm::vec3& eye, const std::vector<platform::GameObject*>& animals, float dt);
    bool threatening(const platform::GameObject& animal) const;

private:
    struct Seen {
        float distance = 0.0f;
        float closing = 0.0f;  // smoothed over a few frames
    };
    std::unordered_map<std::uint64_t, Seen> seen_;
};
