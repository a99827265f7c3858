#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// A plain launch hop: 1.5 s of game time after the start, the scene at build
// index 1 (the main menu) replaces the launch scene.
class InitialSceneLoader : public platform::ComponentOf<InitialSceneLoader> {
public:
    static constexpr float kWaitSeconds = 1.5f;
    static constexpr int kMenuScene = 1;

    void onStart() override;

private:
    platform::Routine GoToScene();
};
