#pragma once

namespace platform {
class SceneManager;
}

// Registers every scene of the game under its name and build index.
class SceneCatalog {
public:
    static void registerAll(platform::SceneManager& scenes);
};
