#include "scenes/GamePlayScene.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "hunt/EscapePause.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/HuntPanels.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "rifle/Gun.h"
#include "rifle/RifleRig.h"
#include "scenes/LevelTable.h"
#include "scenes/ThermalVisionRig.h"
#include "scenes/TouchRigHud.h"
#include "wildlife/DamageCharacter.h"
#include "scenes/animals/AnimalTemplates.h"
#include "scenes/hunt/HuntWorld.h"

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

// Child k of the template holder is the animal of level k; levels 13 and 14
// reuse the animals of levels 0 and 1. Only the level being played needs its
// animal built: the other children are empty stand-ins that keep the order.
void buildTemplates(platform::Engine& engine, platform::GameObject& holder, int level) {
    const int used = level == 13 ? 0 : (level == 14 ? 1 : level);
    for (int k = 0; k < LevelTable::kLevelCount; ++k) {
        if (k == used) {
            platform::GameObject* animal = AnimalTemplates::build(engine, LevelTable::row(k).kind);
            animal->transform().setParent(&holder.transform(), false);
        } else {
            engine.createObject("Level " + std::to_string(k), &holder);
        }
    }
}

// The player's health: DamageCharacter on the player, its bar at the top
// left under the pause button (shown while hurt), and the hit and death sounds.
void addPlayerHealth(platform::Engine& engine, platform::GameObject& player, platform::GameObject& canvas) {
    platform::GameObject* frame = engine.createObject("HealthBarFrame", &canvas);
    frame->addComponent<platform::ui::UiRect>()->place({0.0f, 0.0f}, {24, 90}, {260, 22});
    frame->addComponent<platform::ui::Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.5f))->raycastTarget = false;
    platform::GameObject* fill = engine.createObject("HealthBar", frame);
    fill->addComponent<platform::ui::UiRect>()->stretch();
    auto* bar = fill->addComponent<platform::ui::Image>(glm::vec4(0.85f, 0.15f, 0.12f, 1.0f));
    bar->raycastTarget = false;
    bar->type = platform::ui::Image::Type::Filled;
    bar->fillMethod = platform::ui::Image::FillMethod::Horizontal;
    frame->setActive(false);

    const auto& bank = platform::audio::SoundBank::shared();
    auto* health = player.addComponent<DamageCharacter>();
    health->TotalHealth = 100.0f;
    health->HealthBar = bar;
    health->hitsound = bank.clip("player_hit");
    health->deadSound = bank.clip("death");
    health->audioSource = player.addComponent<platform::audio::AudioSource>();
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
    buildTemplates(engine, HuntSpawnPoints::templates(*setup), level);

    RifleRig::Settings rigSettings;
    if (!setupOptions.playerPositions.empty()) {
        rigSettings.position = setupOptions.playerPositions.front().position;
        rigSettings.yaw = yawOf(setupOptions.playerPositions.front().rotation);
    }
    const RifleRig rig = buildRifleRig(engine, rigSettings);

    HuntPanels::Options panelOptions;
    panelOptions.kills = kills;
    for (Gun* gun : rig.guns) panelOptions.gunsModel.emplace_back(&gun->gameObject());
    GamePlay_UI_Handler* flow = HuntPanels::build(engine, *canvas, panelOptions);
    if (rig.player) addPlayerHealth(engine, *rig.player, *canvas);
    flow->gameObject().addComponent<EscapePause>();
    // With the rifle's HUD, beneath the level's panels.
    if (platform::GameObject* hud = engine.find("HUD")) {
        TouchRigHud::build(engine, *hud);
        if (rig.mainCamera) ThermalVisionRig::build(engine, *setup, *rig.mainCamera, *hud);
    }
}

}  // namespace scenes
