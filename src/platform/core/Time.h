#pragma once

#include <cstdint>

namespace platform {

// Clocks of the running engine. Game time advances by the game step (real
// step x time scale, the real step capped at maximumDeltaTime()); inside a
// physics step hook deltaTime() is the fixed step length. Time scale 0 stops
// game time, delayed calls, routines, tweens and physics.
class Time {
public:
    struct State {
        double time = 0.0;
        double realtimeSinceStartup = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        double fixedTime = 0.0;
        bool inFixedStep = false;
        std::uint64_t frameCount = 0;
    };

    static double time();
    static float deltaTime();
    static float unscaledDeltaTime();
    // Seconds since the engine started, uncapped and unaffected by the time
    // scale (headless: frames x the fixed frame step).
    static double realtimeSinceStartup();
    static float timeScale();
    // Negative values are treated as 0.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    // Takes effect from the next physics step, even within the current frame.
    static void setFixedDeltaTime(float seconds);
    static std::uint64_t frameCount();
    static constexpr float maximumDeltaTime() { return 1.0f / 3.0f; }

    // The state of the current engine (a detached default one when none runs).
    static State& state();
};

}  // namespace platform
