#pragma once

#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

// The hunt's weather objects, built switched off: the environment switches
// the snowfall on for snow; nothing switches the rain.
class HuntWeather {
public:
    // "Snowfalling": a grid of emitters high over the view from eye along yaw.
    static platform::GameObject* snowfall(platform::Engine& engine, const glm::vec3& eye, float yaw);
    // "Raining": the same grid, fast grey streaks.
    static platform::GameObject* rain(platform::Engine& engine, const glm::vec3& eye, float yaw);
};
