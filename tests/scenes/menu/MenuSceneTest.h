#pragma once

#include <string>

#include "app/GameSystems.h"
#include "support/EngineTest.h"

namespace platform {
class GameObject;
}
class LevelSelection;
class MainMenuScript;

// A fresh engine with every backend of the game (null presentation) and the
// game's scenes registered; helpers that read and tap the screen as a player.
class MenuSceneTest : public EngineTest {
protected:
    void SetUp() override;

    // "MainMenu" loaded and one frame run (start hooks done); unless asked
    // for, the privacy notice was accepted on an earlier launch.
    void loadMenu(bool noticeAccepted = true);
    MainMenuScript& menu();
    LevelSelection& selection();

    // The object named name, active or not, under the running scene's roots.
    platform::GameObject* object(const std::string& name);
    // Whether a player sees name and could tap it now.
    bool usable(const std::string& name);
    bool shown(const std::string& name);
    // Taps name's centre and runs two frames; false when it is not usable.
    bool tap(const std::string& name);
    // Runs frames until the active scene is name; false after maxFrames.
    bool runUntilScene(const std::string& name, int maxFrames = 20000);
};
