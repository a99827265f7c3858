#pragma once

#include <optional>
#include <string>

namespace platform {
class Engine;
}

// What must hold between any two frames, whatever the player does:
//   - at most one live rifle;
//   - the time scale finite and within 0 to 1, exactly 1 outside the hunt,
//     and a held game (below 1e-6: briefing, pause, outcome) always shows a
//     widget that can be pressed, so no panel is stuck without a way out;
//   - the fixed step finite and above 0;
//   - the coin balance never negative;
//   - "Unlocked" never lowered (except to the last level, where the level
//     selection caps it).
class PlayInvariants {
public:
    static constexpr float kHeld = 1e-6f;
    static constexpr int kLastLevel = 40;

    // The first rule broken, described in one line; nothing when all hold.
    [[nodiscard]] std::optional<std::string> check(platform::Engine& engine);

private:
    bool seenUnlocked_ = false;
    int highestUnlocked_ = 0;
};
