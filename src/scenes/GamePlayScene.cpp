#include "scenes/GamePlayScene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "hunt/EscapePause.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/HuntPanels.h"
#include "hunt/HuntPointerLock.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "hunt/ScoreSystem.h"
#include "hunt/ShotReportPanel.h"
#include "platform/ai/AnimalAISettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/render/Camera.h"
#include "progress/GlobalScripts.h"
#include "rifle/Gun.h"
#include "rifle/RifleRig.h"
#include "scenes/HuntBalance.h"
#include "scenes/LevelTable.h"
#include "scenes/PlayerHealthHud.h"
#include "scenes/ThermalVisionRig.h"
#include "scenes/TouchRigHud.h"
#include "scenes/animals/AnimalTemperament.h"
#include "scenes/animals/AnimalTemplates.h"
#include "scenes/animals/AnimalZones.h"
#include "scenes/hunt/HuntWorld.h"
#include "wildlife/ShotAlarm.h"

namespace scenes {
namespace {

std::atomic<bool> worldDrawn{true};

// The prepared world, made once per process (again only when a window needs
// render meshes the cached world was made without, or a closed window took
// its GPU-only meshes along). Preparation may run on a load's worker thread,
// so the cache is guarded.
std::shared_ptr<const HuntWorldData> preparedWorld(const std::function<void(float)>& report) {
    static std::mutex mutex;
    static std::shared_ptr<const HuntWorldData> cached;
    std::lock_guard<std::mutex> lock(mutex);
    const bool drawn = worldDrawn;
    if (!cached || (drawn && (!cached->drawn || cached->lostOnGpu())))
        cached = HuntWorld::prepare(HuntWorld::kSeed, report, drawn);
    if (report) report(1.0f);
    return cached;
}

// How far off a bold animal must start its charge for a steady player with
// this rifle to stop it: head shots (three times the bullet's damage) until
// its hit points are gone, each after the rifle's cycle and a moment to aim
// again, and two seconds to see it coming, at its running speed.
float chargeDistanceFor(AnimalKind kind, const RifleTraits& rifle) {
    const AnimalTemperament& t = temperamentOf(kind);
    if (t.aggression < platform::ai::kBold) return 0.0f;
    const float shots = std::ceil(static_cast<float>(HuntBalance::hitPoints(kind)) /
                                  (3.0f * static_cast<float>(std::max(1, rifle.damage))));
    const float cycle =
        (rifle.semiAuto ? rifle.fireRate : std::max(rifle.boltSeconds, rifle.cooldownTime)) + 0.6f;
    return std::clamp(t.runSpeed * (shots * cycle + 2.0f), 40.0f, 140.0f);
}

// Child k of the template holder is the animal of level k, and a level's
// animals are copied from child LevelsContoller::templateIndex(level). Only
// that child needs its animal built: the others are empty stand-ins that keep
// the order.
// The hunt's animals run on the AI kit: they keep within range of the vantage
// point (the farthest spawn point's distance, less a margin) and on the
// terrain, and a charge comes on in the player's view.
void buildTemplates(platform::Engine& engine, platform::GameObject& holder, int level, const glm::vec3& eye,
                    const RifleTraits& rifle) {
    const int used = LevelsContoller::templateIndex(level);
    const AnimalKind kind = LevelTable::row(used).kind;
    AnimalTemplates::KitOptions options;
    options.rangeCentre = eye;
    options.rangeRadius = HuntSpawns::kMaxDistance - 15.0f;
    options.chargeDistance = chargeDistanceFor(kind, rifle);
    // A charge comes on within the player's view: half a 60 degree view either side, and a margin.
    options.chargeArc = 45.0f;
    options.groundLayers = 1 << HuntWorld::kTerrainLayer;
    for (int k = 0; k < LevelTable::kLevelCount; ++k) {
        if (k == used) {
            platform::GameObject* animal = AnimalTemplates::buildKit(engine, kind, options);
            animal->transform().setParent(&holder.transform(), false);
        } else {
            engine.createObject("Level " + std::to_string(k), &holder);
        }
    }
}

float yawOf(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

platform::SceneDefinition GamePlayScene::definition() {
    platform::SceneDefinition def;
    def.name = kName;
    def.buildIndex = kBuildIndex;
    def.prepare = [](const std::function<void(float)>& report) -> std::shared_ptr<void> {
        return std::const_pointer_cast<HuntWorldData>(preparedWorld(report));
    };
    def.build = [](platform::Engine& engine, const std::shared_ptr<void>& prepared) {
        auto world = prepared ? std::static_pointer_cast<const HuntWorldData>(prepared) : preparedWorld({});
        build(engine, *world);
    };
    return def;
}

void GamePlayScene::setWorldDrawn(bool drawn) { worldDrawn = drawn; }

void GamePlayScene::build(platform::Engine& engine, const HuntWorldData& world) {
    platform::Engine::HookDeferral deferHooks(engine);
    const int level = GlobalScripts::CurrLevelIndex;

    HuntWorld::BuildOptions worldOptions;
    worldOptions.spawnRoots = false;  // the level set-up makes them
    HuntWorld::build(engine, world, worldOptions);

    // The countdown before the set-up, the set-up before the flow controller:
    // each creation hook relies on the one before it.
    platform::GameObject* canvas = HuntPanels::canvas(engine);
    HuntPanels::buildCountdown(engine, *canvas);

    HuntSpawnPoints::Options setupOptions;
    setupOptions.spawnPoints = HuntWorld::spawnPoses(world);
    setupOptions.playerPositions = HuntWorld::playerPoses(world);
    std::vector<int> kills;
    for (const LevelRow& row : LevelTable::rows()) {
        setupOptions.timeCount.push_back(row.timeLimit);
        kills.push_back(row.kills);
        if (static_cast<int>(setupOptions.targetCount.size()) < LevelTable::kLastLevel) {
            setupOptions.targetCount.push_back(row.targetCount);
        }
    }
    setupOptions.lastLevelCount = LevelTable::row(LevelTable::kLastLevel).targetCount;
    LevelsContoller* setup = HuntSpawnPoints::build(engine, setupOptions);

    RifleRig::Settings rigSettings;
    rigSettings.rifles = HuntBalance::rifles();
    if (!setupOptions.playerPositions.empty()) {
        rigSettings.position = setupOptions.playerPositions.front().position;
        rigSettings.yaw = yawOf(setupOptions.playerPositions.front().rotation);
    }
    const RifleRig rig = buildRifleRig(engine, rigSettings);
    // The organ markers lie inside the bodies: the thermal camera alone
    // draws them, over the body; the eye and the kill-cam would only draw
    // them hidden (or under the thermal camera's own).
    for (platform::render::Camera* c : {rig.mainCamera, rig.followCamera}) {
        if (c) c->setCullingMask(c->cullingMask() & ~(1u << AnimalZones::kMarkerLayer));
    }
    if (rig.player) {
        if (auto* body = rig.player->getComponent<platform::physics::CapsuleMover>()) {
            body->setCollisionLayers(~(1 << AnimalZones::kZoneLayer));
        }
    }
    // Every rifle's bullets tell the animals of the shot.
    for (Gun* gun : rig.guns) {
        platform::GameObject* bullets = gun->Bullets.get();
        if (bullets && !bullets->getComponent<ShotAlarm>()) bullets->addComponent<ShotAlarm>();
    }
    const int rifle = GamePlay_UI_Handler::SelectedRifle ? *GamePlay_UI_Handler::SelectedRifle : 0;
    const RifleTraits& traits = rigSettings.rifles.at(
        static_cast<std::size_t>(std::clamp(rifle, 0, static_cast<int>(rigSettings.rifles.size()) - 1)));
    buildTemplates(engine, HuntSpawnPoints::templates(*setup), level, world.layout.eye, traits);

    HuntPanels::Options panelOptions;
    panelOptions.kills = kills;
    for (Gun* gun : rig.guns) panelOptions.gunsModel.emplace_back(&gun->gameObject());
    GamePlay_UI_Handler* flow = HuntPanels::build(engine, *canvas, panelOptions);
    if (rig.player) PlayerHealthHud::build(engine, *rig.player, *canvas);
    flow->gameObject().addComponent<EscapePause>();
    flow->gameObject().addComponent<HuntPointerLock>();
    engine.createObject("ScoreSystem")->addComponent<ScoreSystem>();
    ShotReportPanel::build(engine, *canvas);
    // With the rifle's HUD, beneath the level's panels.
    if (platform::GameObject* hud = engine.find("HUD")) {
        TouchRigHud::build(engine, *hud);
        if (rig.mainCamera) ThermalVisionRig::build(engine, *setup, *rig.mainCamera, *hud);
    }
}

}  // namespace scenes
