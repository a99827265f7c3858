#pragma once

#include "platform/core/SceneManager.h"

namespace platform {
class Engine;
}

// A lit demo range for screenshots until the game's own scenes exist: rolling
// ground, a row of coloured shapes on posts, a few trees and rocks, sky,
// forest fog, a sun and a camera tagged "MainCamera" at eye height.
class TestRangeScene {
public:
    static constexpr const char* kName = "TestRange";

    static void build(platform::Engine& engine);
    // The scene under kName (no build index), for SceneManager::registerScene.
    static platform::SceneDefinition definition();
};
