#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class GameObject;
}

// What a player keeping an eye on the animals notices: which of them are
// coming at the player and which are running. Fed where the animals stand
// each frame, it picks the target a player would take first: the nearest
// threat (an animal closing on the player faster than a walk, or one already
// at the player's feet), else the nearest animal standing or walking (a
// running one is a poor shot: it will stop), else the nearest of all. It
// reads only positions a player sees.
class ChargerWatch {
  public:
    // Closing faster than this (units per game second) is a charge.
    static constexpr float kChargeSpeed = 2.5f;
    // Faster than this an animal is running.
    static constexpr float kRunSpeed = 3.0f;
    // Nearer than this an animal is a threat whatever it does.
    static constexpr float kAtHand = 15.0f;

    // dt: game seconds since the last pick.
    platform::GameObject* pick(const glm::vec3& eye, const std::vector<platform::GameObject*>& animals,
                               float dt);
    bool threatening(const platform::GameObject& animal) const;
    bool running(const platform::GameObject& animal) const;

  private:
    struct Seen {
        glm::vec3 position{0.0f};
        float distance = 0.0f;
        // Smoothed over a few frames: closing speed and ground speed.
        float closing = 0.0f;
        float speed = 0.0f;
    };
    std::unordered_map<std::uint64_t, Seen> seen_;
};
