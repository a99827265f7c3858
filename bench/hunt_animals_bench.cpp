// The hunt's animals under the AI kit: a headless frame of level 24 (its 18
// tyrannosaurs grazing and wandering, then after a shot: one charging, the
// rest watching the player), and of the same scene with 144 of them; against
// the same 144 driven the roaming way (Enemy moving a capsule over the
// ground), measured in the same run.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/ai/AnimalRoster.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/nav/NavigationSystem.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/animals/AnimalTemplates.h"
#include "scenes/hunt/HuntSpawns.h"

namespace {

constexpr int kLevel = 24;
constexpr int kMany = 144;
constexpr int kFrames = 600;
// Frames before timing: past the first grazing, some animals walk while others graze.
constexpr int kSettle = 900;

std::unique_ptr<platform::Engine> hunt() {
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    auto engine = std::make_unique<platform::Engine>(platform::EngineOptions{});
    platform::window::PresentationOptions presentation;
    presentation.headless = true;
    if (!GameSystems::install(*engine, presentation)) return nullptr;
    SceneCatalog::registerAll(engine->scenes());
    GlobalScripts::CurrLevelIndex = kLevel;
    Game_Controller::Forest = true;
    if (!engine->scenes().loadSceneNow(scenes::GamePlayScene::kName)) return nullptr;
    engine->runFrame();
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->OnObjectiveOk();
    return engine;
}

glm::vec3 eyeOf(platform::Engine& engine) {
    platform::GameObject* camera = engine.find("FPSCamera");
    return camera ? camera->transform().position() : glm::vec3(0.0f);
}

// Copies of the animal template on the navmesh in front of the vantage
// point, until the level holds `total` of them.
void populate(platform::Engine& engine, const platform::GameObject& animal, int total) {
    const glm::vec3 eye = eyeOf(engine);
    const platform::GameObject* player = engine.findWithTag("Player");
    const glm::vec3 facing = player ? player->transform().forward() : glm::vec3(0, 0, 1);
    const float yaw = std::atan2(facing.x, facing.z);
    auto& nav = platform::nav::NavigationSystem::of(engine);
    int have = static_cast<int>(LevelsContoller::instance->Animals.size());
    for (int tries = 0; have < total && tries < 100 * total; ++tries) {
        const float a = yaw + platform::Random::range(-1.2f, 1.2f);
        const float d = platform::Random::range(scenes::HuntSpawns::kMinDistance,
                                                scenes::HuntSpawns::kMaxDistance - 20.0f);
        const auto at =
            nav.nearestPoint(eye + glm::vec3(std::sin(a) * d, -20.0f, std::cos(a) * d), {4.0f, 40.0f, 4.0f});
        if (!at) continue;
        const glm::quat facingAway = glm::angleAxis(a, glm::vec3(0, 1, 0));
        engine.instantiate(animal, nullptr, &*at, &facingAway);
        ++have;
    }
}

double frameMs(platform::Engine& engine) {
    return medianSeconds(kFrames, [&] { engine.runFrame(); }) * 1e3;
}

}  // namespace

int main() {
    platform::Log::setEcho(false);

    double kitMs = 0.0, provokedMs = 0.0;
    {
        auto engine = hunt();
        for (int i = 0; i < kSettle; ++i) engine->runFrame();
        kitMs = frameMs(*engine);
        platform::ai::AnimalRoster::of(*engine).shotFired(eyeOf(*engine));
        for (int i = 0; i < 120; ++i) engine->runFrame();
        provokedMs = frameMs(*engine);
    }

    double manyMs = 0.0;
    int manyKit = 0;
    {
        auto engine = hunt();
        const platform::GameObject* rex =
            &LevelsContoller::instance->TargetsObject.get()->transform().child(kLevel).gameObject();
        populate(*engine, *rex, kMany);
        for (int i = 0; i < kSettle; ++i) engine->runFrame();
        manyKit = static_cast<int>(platform::ai::AnimalRoster::of(*engine).animals().size());
        manyMs = frameMs(*engine);
    }

    double roamingMs = 0.0;
    {
        auto engine = hunt();
        // The level's own animals make way for roaming ones.
        for (const platform::ObjectRef& a : LevelsContoller::instance->Animals) engine->destroy(a.get());
        engine->runFrame();
        LevelsContoller::instance->Animals.clear();
        platform::GameObject* roaming = AnimalTemplates::build(*engine, AnimalKind::Tyrannosaur);
        populate(*engine, *roaming, kMany);
        for (int i = 0; i < kSettle; ++i) engine->runFrame();
        roamingMs = frameMs(*engine);
    }

    std::printf("figure: hunt_frame_level24_kit_ms %.3f ms\n", kitMs);
    std::printf("figure: hunt_frame_level24_provoked_ms %.3f ms\n", provokedMs);
    std::printf("figure: hunt_frame_144_animals_ms %.3f ms\n", manyMs);
    std::printf("figure: hunt_144_kit_animals %d animals\n", manyKit);
    std::printf("figure: hunt_frame_144_roaming_ms %.3f ms\n", roamingMs);
    std::printf("figure: hunt_144_roaming_over_kit %.2f\n", manyMs > 0 ? roamingMs / manyMs : 0.0);
    return 0;
}
