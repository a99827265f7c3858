#pragma once

namespace platform {
class Engine;
}

// The launch scene (build index 0). Until the front end lands it only logs
// that the game is up and waits.
class LaunchScene {
public:
    static constexpr const char* kName = "Launch";
    static constexpr int kBuildIndex = 0;
    static void build(platform::Engine& engine);
};
