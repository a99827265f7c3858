#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class LevelsContoller;

// Builder of the hunt scene's set-up: "LevelSetup" with LevelsContoller, the
// spawn points under "Targets_Root", the player positions under
// "Player_Root" and the template holder "TargetsObject" (a template tree, so
// its animals never run in the scene; child k is the animal of level k).
// Build it after the countdown (see HuntPanels).
class HuntSpawnPoints {
public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Options {
        std::vector<Pose> spawnPoints;
        std::vector<Pose> playerPositions;
        std::vector<float> timeCount;
        std::vector<int> targetCount;
        // The count of level 40, which has no TargetCount entry.
        int lastLevelCount = 0;
    };

    static LevelsContoller* build(platform::Engine& engine, const Options& options);
    // The holder the animal templates go under, in level order.
    static platform::GameObject& templates(const LevelsContoller& setup);
};
