#pragma once

#include "app/GameSystems.h"
#include "hunt/Game_Controller.h"
#include "progress/GlobalScripts.h"
#include "scenes/SceneCatalog.h"
#include "support/EngineTest.h"

// A fresh engine with every backend of the game (null window and renderer
// unless a test asks for a window) and the game's scenes registered.
class HuntSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        install(true);
    }

    void install(bool headlessPresentation) {
        platform::window::PresentationOptions presentation;
        presentation.headless = headlessPresentation;
        ASSERT_TRUE(GameSystems::install(engine(), presentation));
        SceneCatalog::registerAll(engine().scenes());
    }

    // A fresh engine for level `level`, the hunt loaded, one frame run so
    // that start hooks (spawning, briefing) have happened.
    void loadLevel(int level) {
        GlobalScripts::CurrLevelIndex = level;
        Game_Controller::Forest = true;
        ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
        frames(1);
    }
};
