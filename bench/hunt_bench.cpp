// One headless frame of a running hunt level: the countdown, the flow
// controller with its heads-up display, and 40 spawned animals carrying
// DamageManager (with their organ objects), next to an engine frame with no
// objects at all.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/HuntPanels.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/GlobalScripts.h"

using platform::Engine;
using platform::GameObject;

namespace {

constexpr int kAnimals = 40;
constexpr int kLevel = 40;

GameObject* part(Engine& e, GameObject* parent, const char* name, const char* tag = "Untagged") {
    GameObject* o = e.createObject(name, parent);
    o->setTag(tag);
    return o;
}

void buildHunt(Engine& e) {
    GameObject* canvas = HuntPanels::canvas(e);
    HuntPanels::buildCountdown(e, *canvas);
    HuntSpawnPoints::Options spawn;
    for (int i = 0; i < 48; ++i) {
        spawn.spawnPoints.push_back(
            {{static_cast<float>(i % 8) * 15.0f, 0.0f, static_cast<float>(i / 8) * 15.0f}, {1, 0, 0, 0}});
    }
    spawn.timeCount.assign(41, 300.0f);
    spawn.targetCount.assign(40, kAnimals);
    spawn.lastLevelCount = kAnimals;
    LevelsContoller* setup = HuntSpawnPoints::build(e, spawn);
    GameObject* body = e.createTemplate("DeadBody");
    GameObject& holder = HuntSpawnPoints::templates(*setup);
    for (int k = 0; k <= kLevel; ++k) {
        GameObject* animal = e.createObject("Animal" + std::to_string(k), &holder);
        GameObject* head = part(e, animal, "Head");
        part(e, part(e, head, "Brain", "Brain"), "Marker");
        GameObject* torso = part(e, animal, "Body");
        part(e, part(e, torso, "Heart", "Heart"), "Marker");
        part(e, part(e, torso, "Lungs", "Lungs"), "Marker");
        animal->addComponent<DamageManager>()->deadbody = {body->ref()};
    }
    HuntPanels::Options panels;
    panels.kills.assign(41, kAnimals);
    HuntPanels::build(e, *canvas, panels);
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
    double huntMs = 0.0;
    {
        Engine engine;
        engine.scenes().registerScene(
            {"Game_Play", 2, [](Engine& e, const std::shared_ptr<void>&) { buildHunt(e); }, {}});
        GlobalScripts::CurrLevelIndex = kLevel;
        engine.scenes().loadSceneNow("Game_Play");
        engine.runFrame();  // start hooks: spawning and briefing
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        if (LevelsContoller::instance->spawnedCount() != kAnimals) {
            std::fprintf(stderr, "spawned %d animals, expected %d\n",
                         LevelsContoller::instance->spawnedCount(), kAnimals);
            return 1;
        }
        engine.runFrame();
        huntMs = medianSeconds(5000, [&] { engine.runFrame(); }) * 1e3;
    }
    std::printf("figure: hunt_frame_40_animals_ms %.4f ms\n", huntMs);
    std::printf("figure: hunt_empty_frame_ms %.4f ms\n", emptyMs);
    return 0;
}
