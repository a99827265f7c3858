/*
 * Turns plain lists of poses and level tables into scene objects and hands them to a
 * LevelsContoller, which reads the points back as children of the two roots.
 */
#include "hunt/HuntSpawnPoints.h"

#include <string>

#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"

using platform::GameObject;

namespace {
GameObject* posesUnder(platform::Engine& engine, const char* rootName, const char* prefix,
                       const std::vector<HuntSpawnPoints::Pose>& poses) {
    GameObject* root = engine.createObject(rootName);
    // Children are created in list order, and LevelsContoller collects them by child index, so
    // pose i stays entry i there.
    for (std::size_t i = 0; i < poses.size(); ++i) {
        GameObject* point = engine.createObject(prefix + std::to_string(i), root);
        point->transform().setPositionAndRotation(poses[i].position, poses[i].rotation);
    }
    return root;
}
}  // namespace

LevelsContoller* HuntSpawnPoints::build(platform::Engine& engine, const Options& options) {
    GameObject* targets = posesUnder(engine, "Targets_Root", "SpawnPoint", options.spawnPoints);
    GameObject* players = posesUnder(engine, "Player_Root", "PlayerPosition", options.playerPositions);
    GameObject* holder = engine.createTemplate("TargetsObject");
    GameObject* o = engine.createObject("LevelSetup");
    auto* setup = o->addComponent<LevelsContoller>();
    setup->Targets_Root = targets->ref();
    setup->Player_Root = players->ref();
    setup->TargetsObject = holder->ref();
    setup->TimeCount = options.timeCount;
    setup->TargetCount = options.targetCount;
    // Holds for a level without a table entry; for the others the creation hook replaces it from
    // TargetCount.
    setup->Total_TargetCount = options.lastLevelCount;
    return setup;
}

// The holder must still exist, as it is dereferenced unchecked.
GameObject& HuntSpawnPoints::templates(const LevelsContoller& setup) { return *setup.TargetsObject.get(); }
