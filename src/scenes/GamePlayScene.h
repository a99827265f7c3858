#pragma once

#include "platform/core/SceneManager.h"

namespace scenes {

struct HuntWorldData;

// The hunt scene, "Game_Play": the world (terrain, scenery, water, weather,
// environment), the countdown, the level set-up with its spawn points and
// the level's animal template, the player's rifle rig, and the flow
// controller with its panels. Which level is played comes from
// GlobalScripts::CurrLevelIndex, as the menu or the command line left it.
//
// Preparation (terrain, scenery meshes, navmesh) runs off the main thread in
// an asynchronous load and is kept: every level shares the same world, so a
// restart or the next level only builds the scene graph.
class GamePlayScene {
public:
    static constexpr const char* kName = "Game_Play";
    static constexpr int kBuildIndex = 5;

    static platform::SceneDefinition definition();
    // Whether the world's render meshes are wanted (true unless set): a
    // process that draws nothing (headless) prepares the world without them.
    static void setWorldDrawn(bool drawn);
    static void build(platform::Engine& engine, const HuntWorldData& world);
};

}  // namespace scenes
