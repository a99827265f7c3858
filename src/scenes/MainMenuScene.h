#pragma once

#include "platform/core/SceneManager.h"

namespace scenes {

// "MainMenu" (build index 1): the 3D valley seen by the menu cameras, the
// main menu (title, coin balance, Play, Continue, New game, Settings, Rate,
// More games, Privacy, Exit), the exit confirmation, the privacy sub-panel,
// the settings, the selection panel with the armoury, the loading screen,
// the privacy notice until it is accepted, the click sound and the music.
// Escape backs out of one panel at a time; on the main menu it asks to exit.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static constexpr int kBuildIndex = 1;

    static platform::SceneDefinition definition();
    static void build(platform::Engine& engine);
};

}  // namespace scenes
