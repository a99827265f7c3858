#pragma once

namespace platform {
class Engine;
}

// The launch scene (build index 0): the splash, with a link to the privacy
// policy, for 2 s; then splashscreencontrol loads the main menu (build index 1).
class LaunchScene {
public:
    static constexpr const char* kName = "Launch";
    static constexpr int kBuildIndex = 0;
    static void build(platform::Engine& engine);
};
