#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "scenes/hunt/WorldRandom.h"

namespace scenes {

class HuntTerrain;

// A place in the world: a point on the ground and a heading (degrees about
// +Y, 0 facing +Z).
struct HuntPose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

// Where the animals spawn and where the player stands.
struct HuntSpawnLayout {
    // In child order of Targets_Root: the first kEasyPoints are the near,
    // easy ones (levels 0 to 4 draw among them only), the rest by distance.
    std::vector<HuntPose> spawnPoints;
    // In child order of Player_Root: the first on the plateau's front rim.
    std::vector<HuntPose> playerPositions;
    // The player's eye at the first player position.
    glm::vec3 eye{0.0f};
    // Sight lines from the eye to each spawn point's target point; the
    // scenery keeps clear of them.
    std::vector<glm::vec3> targets;
};

// Picks the spawn points: on open, dry, gentle ground, in front of the
// vantage point, kMinDistance to kMaxDistance from the eye, each seen from
// the eye over the terrain.
class HuntSpawns {
public:
    static constexpr int kSpawnPoints = 24;
    static constexpr int kEasyPoints = 4;
    static constexpr float kMinDistance = 40.0f;
    static constexpr float kMaxDistance = 250.0f;
    // The rifle rig's eye above its feet, and the middle of an animal's body.
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kTargetHeight = 0.8f;
    // Nothing of the world stands this close to a sight line.
    static constexpr float kSightClearance = 0.35f;
    // Nor in the charge lane: a strip from the first player position down the
    // rise the way the player faces, up which charging animals come.
    static constexpr float kChargeLaneLength = 45.0f;
    static constexpr float kChargeLaneWidth = 8.0f;

    static HuntSpawnLayout place(const HuntTerrain& terrain, WorldRandom rng);
    // The point an eye looks at for a spawn point.
    static glm::vec3 targetOf(const glm::vec3& spawnPoint) {
        return spawnPoint + glm::vec3(0.0f, kTargetHeight, 0.0f);
    }
};

}  // namespace scenes
