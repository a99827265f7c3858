// Headless frames of the real hunt: the "Game_Play" scene of level 24 built
// by its scene builder, its briefing confirmed, and its herd topped up with
// copies of the level's own animal template (AI, clips, movers, hit zones)
// to 40 animals roaming the map round its spawn points; next to an engine
// frame with no objects at all. (144 of them: bench_hunt_animals.)
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchTiming.h"
#include "app/GameSystems.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Physics.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"

using platform::Engine;
using platform::GameObject;

namespace {

constexpr int kLevel = 24;

std::unique_ptr<Engine> huntOfLevel(int level) {
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    auto engine = std::make_unique<Engine>(platform::EngineOptions{});
    platform::window::PresentationOptions presentation;
    presentation.headless = true;
    if (!GameSystems::install(*engine, presentation)) return nullptr;
    SceneCatalog::registerAll(engine->scenes());
    GlobalScripts::CurrLevelIndex = level;
    Game_Controller::Forest = true;
    if (!engine->scenes().loadSceneNow(scenes::GamePlayScene::kName)) return nullptr;
    engine->runFrame();  // start hooks: spawning and briefing
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->OnObjectiveOk();
    return engine;
}

// Copies of the level's animal on the ground round the spawn points, 5 to
// 14 units off, until the level has `total` animals; the number it has.
int topUpHerd(Engine& engine, int total) {
    LevelsContoller* setup = LevelsContoller::instance.get();
    if (!setup || setup->RandomPostions.empty()) return 0;
    GameObject& holder = HuntSpawnPoints::templates(*setup);
    const int k = LevelsContoller::templateIndex(GlobalScripts::CurrLevelIndex);
    const GameObject& animal = holder.transform().child(static_cast<std::size_t>(k)).gameObject();
    int count = setup->spawnedCount();
    for (int i = 0; count < total && i < total * 4; ++i) {
        const GameObject* point =
            setup->RandomPostions[static_cast<std::size_t>(i) % setup->RandomPostions.size()].get();
        if (!point) continue;
        const float angle = platform::Random::range(0.0f, 6.2831853f);
        const float reach = platform::Random::range(5.0f, 14.0f);
        const glm::vec3 above = point->transform().position() +
                                glm::vec3(std::cos(angle) * reach, 60.0f, std::sin(angle) * reach);
        platform::physics::RaycastHit ground;
        if (!platform::physics::Physics::raycast(above, {0.0f, -1.0f, 0.0f}, 200.0f, ground)) continue;
        const glm::quat facing = glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f));
        engine.instantiate(animal, nullptr, &ground.point, &facing);
        ++count;
    }
    return count;
}

struct HerdFrame {
    int animals = 0;
    int moved = 0;
    double ms = 0.0;
};

// Roots of the animals in the running scene (objects carrying an animal's
// damage accounting), with where each stands.
std::vector<std::pair<platform::ObjectRef, glm::vec3>> herdPositions(Engine& engine) {
    std::vector<std::pair<platform::ObjectRef, glm::vec3>> out;
    for (DamageManager* d : engine.findObjectsOfType<DamageManager>()) {
        out.emplace_back(platform::ObjectRef(&d->gameObject()), d->transform().position());
    }
    return out;
}

HerdFrame herdFrame(int total) {
    HerdFrame out;
    auto engine = huntOfLevel(kLevel);
    if (!engine) return out;
    out.animals = topUpHerd(*engine, total);
    for (int i = 0; i < 120; ++i) engine->runFrame();  // under way
    const auto before = herdPositions(*engine);
    out.ms = medianSeconds(600, [&] { engine->runFrame(); }) * 1e3;
    for (const auto& [ref, at] : before) {
        if (const GameObject* a = ref.get(); a && glm::distance(a->transform().position(), at) > 1.0f)
            ++out.moved;
    }
    return out;
}

}  // namespace

int main() {
    platform::Log::setEcho(false);
    double emptyMs = 0.0;
    {
        Engine engine;
        engine.runFrame();
        emptyMs = medianSeconds(5000, [&] { engine.runFrame(); }) * 1e3;
    }
    const HerdFrame forty = herdFrame(40);
    std::printf("level %d: %d animals (%d moved over the timed frames)\n", kLevel, forty.animals,
                forty.moved);
    if (forty.animals != 40) {
        std::fprintf(stderr, "bench_hunt: the herd did not reach 40 animals\n");
        return 1;
    }
    std::printf("figure: hunt_frame_40_animals_ms %.4f ms\n", forty.ms);
    std::printf("figure: hunt_empty_frame_ms %.6f ms\n", emptyMs);
    return 0;
}
