// Writes the hunt's fixed views as PNGs into a folder, drawn by the real
// renderer in a window under a private Xvfb at 1280x720 with the fixed
// headless step, so that two builds give pictures to lay side by side: the
// vantage view of each environment, the scope at three zooms on the farthest
// animal and on the far edge, the view with the fog lifted and thermal
// vision. Not a benchmark: `hunt_views DIR` (make bench does not run it).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSettings.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "support/XvfbServer.h"

using platform::GameObject;
using platform::render::Camera;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLevel = 24;

struct Hunt {
    std::unique_ptr<platform::Engine> engine;
    platform::render::GlRenderer* renderer = nullptr;
};

// Level kLevel dressed as environment (jungle and snow unlocked), its
// briefing confirmed and a few frames run.
Hunt start(const std::string& environment) {
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    Hunt h;
    h.engine = std::make_unique<platform::Engine>(platform::EngineOptions{});
    platform::window::PresentationOptions presentation;
    presentation.width = kWidth;
    presentation.height = kHeight;
    presentation.vsync = false;
    if (!GameSystems::install(*h.engine, presentation)) return {};
    h.renderer = h.engine->system<platform::render::GlRenderer>();
    SceneCatalog::registerAll(h.engine->scenes());
    platform::Prefs::setInt("temp", 10);
    platform::Prefs::setInt("temp1", 15);
    Game_Controller::Snow = environment == "snow";
    Game_Controller::Forest = environment == "forest";
    Game_Controller::Jungle = environment == "jungle";
    GlobalScripts::CurrLevelIndex = kLevel;
    h.engine->scenes().loadSceneNow(scenes::GamePlayScene::kName);
    h.engine->runFrame();
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->OnObjectiveOk();
    for (int i = 0; i < 30; ++i) h.engine->runFrame();
    return h;
}

bool shoot(Hunt& h, const std::filesystem::path& file) {
    h.renderer->setCapture(true);
    h.engine->runFrame();
    h.renderer->setCapture(false);
    const bool ok = h.renderer->lastFrame().writePng(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
    return ok;
}

Camera* eye() { return platform::Engine::current().find("FPSCamera")->getComponent<Camera>(); }

glm::vec3 farthestAnimal(const glm::vec3& from) {
    glm::vec3 best = from + glm::vec3(0.0f, 0.0f, 100.0f);
    float bestDistance = -1.0f;
    for (const platform::ObjectRef& ref : LevelsContoller::instance->Animals) {
        const GameObject* a = ref.get();
        if (!a || !a->activeInHierarchy()) continue;
        const glm::vec3 p = a->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f);
        if (glm::distance(p, from) > bestDistance) {
            bestDistance = glm::distance(p, from);
            best = p;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hunt_views DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    platform::Log::setEcho(false);
    std::string error;
    const auto xvfb = XvfbServer::start(&error, kWidth, kHeight);
    if (!xvfb) {
        std::fprintf(stderr, "hunt_views: no Xvfb: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string environment : {"forest", "jungle", "snow"}) {
        Hunt h = start(environment);
        if (!h.renderer) return 1;
        ok &= shoot(h, dir / (environment + "_vantage.png"));
        if (environment != "forest") continue;

        Camera* cam = eye();
        const float fov = cam->fieldOfView();
        const glm::vec3 euler = cam->transform().localEulerAngles();
        const glm::vec3 target = farthestAnimal(cam->transform().position());
        for (const float zoom : {20.0f, 8.0f, 3.0f}) {
            cam->setFieldOfView(zoom);
            cam->transform().lookAt(target);
            ok &= shoot(h, dir / ("forest_scope_animal_" + std::to_string(int(zoom)) + ".png"));
        }
        // Level, straight over the valley at the far edge.
        cam->transform().setLocalEulerAngles({0.0f, euler.y, 0.0f});
        for (const float zoom : {20.0f, 8.0f}) {
            cam->setFieldOfView(zoom);
            ok &= shoot(h, dir / ("forest_scope_edge_" + std::to_string(int(zoom)) + ".png"));
        }
        cam->setFieldOfView(fov);
        cam->transform().setLocalEulerAngles(euler);
        // Thermal vision, then its lasting effect: the fog lifted.
        LevelsContoller::instance->Infra_Active(nullptr);
        for (int i = 0; i < 3; ++i) h.engine->runFrame();
        ok &= shoot(h, dir / "forest_thermal.png");
        cam->setFieldOfView(8.0f);
        cam->transform().lookAt(target);
        ok &= shoot(h, dir / "forest_thermal_scope_8.png");
        LevelsContoller::instance->isInfrared = false;
        LevelsContoller::instance->Infrared();
        cam->setFieldOfView(fov);
        cam->transform().setLocalEulerAngles(euler);
        for (int i = 0; i < 3; ++i) h.engine->runFrame();
        platform::render::RenderSettings::setFog(false);
        ok &= shoot(h, dir / "forest_no_fog.png");
    }
    return ok ? 0 : 1;
}
