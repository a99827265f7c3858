#pragma once

#include "platform/SceneManager.h"

namespace scenes {

// "MainMenu" (build index 1): where Home and the end of the last level lead.
// Until the full front end lands it is a title, the coin balance and a PLAY
// button that opens the hunt at the newest unlocked level.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static constexpr int kBuildIndex = 1;

    static platform::SceneDefinition definition();
    static void build(platform::Engine& engine);
};

}  // namespace scenes
