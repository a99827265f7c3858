// Writes the hunt's fixed views as PNGs into a folder, drawn by the real
// renderer in a window under a private Xvfb at 1280x720 with the fixed
// headless step, so that two builds give pictures to lay side by side: the
// vantage view of each environment, the eye camera narrowed to three zooms
// on the farthest animal and on the far edge, the view with the fog lifted,
// thermal vision, and the scope as the player raises it on an animal. Not a benchmark (make bench does not
// run it):
//   hunt_views DIR [--reference]     the views into DIR; with --reference
//                                    every renderer at full detail (a huge
//                                    stand-in bias) for comparison
//   hunt_views --compare A B DIFF    per-channel differences of two PNGs, and
//                                    a picture of them eight times as strong
//   hunt_views --zoom IN X Y W H K OUT  a W x H crop at (X, Y), K times as large
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "progress/GlobalScripts.h"
#include "rifle/Gun.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "support/XvfbServer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using platform::GameObject;
using platform::render::Camera;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLevel = 24;

bool referenceViews = false;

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
    if (referenceViews) platform::render::QualitySettings::setLodBias(1e6f);
    platform::Prefs::setInt("temp", 10);
    platform::Prefs::setInt("temp1", 15);
    Game_Controller::Snow = environment == "snow";
    Game_Controller::Forest = environment == "forest";
    Game_Controller::Jungle = environment == "jungle";
    GlobalScripts::CurrLevelIndex = kLevel;
    if (!h.engine->scenes().loadSceneNow(scenes::GamePlayScene::kName)) std::abort();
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

platform::render::Image load(const char* path) {
    platform::render::Image img;
    int channels = 0;
    stbi_uc* data = stbi_load(path, &img.width, &img.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "hunt_views: cannot read %s\n", path);
        return {};
    }
    img.rgba.assign(data, data + std::size_t(img.width) * std::size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

int compare(const char* a, const char* b, const char* out) {
    const platform::render::Image x = load(a), y = load(b);
    if (x.empty() || x.width != y.width || x.height != y.height) return 1;
    platform::render::Image diff = x;
    int worst = 0;
    long long total = 0;
    std::size_t over4 = 0, over16 = 0;
    for (std::size_t p = 0; p + 3 < x.rgba.size(); p += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(x.rgba[p + c]) - int(y.rgba[p + c]));
            most = std::max(most, d);
            total += d;
            diff.rgba[p + c] = static_cast<std::uint8_t>(std::min(255, d * 8));
        }
        diff.rgba[p + 3] = 255;
        worst = std::max(worst, most);
        over4 += most > 4 ? 1 : 0;
        over16 += most > 16 ? 1 : 0;
    }
    const double pixels = double(x.width) * double(x.height);
    std::printf("%s: worst %d, mean %.3f, pixels off by more than 4: %.3f %%, by more than 16: %.3f %%\n", b,
                worst, double(total) / (pixels * 3.0), 100.0 * double(over4) / pixels,
                100.0 * double(over16) / pixels);
    return diff.writePng(out) ? 0 : 1;
}

int zoom(char** argv) {
    const platform::render::Image in = load(argv[2]);
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), w = std::atoi(argv[5]),
              h = std::atoi(argv[6]);
    const int k = std::max(1, std::atoi(argv[7]));
    if (in.empty() || w <= 0 || h <= 0) return 1;
    platform::render::Image out;
    out.width = w * k;
    out.height = h * k;
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::clamp(x0 + x / k, 0, in.width - 1),
                      sy = std::clamp(y0 + y / k, 0, in.height - 1);
            for (int c = 0; c < 4; ++c) {
                out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4 + std::size_t(c)] =
                    in.rgba[(std::size_t(sy) * std::size_t(in.width) + std::size_t(sx)) * 4 + std::size_t(c)];
            }
        }
    }
    return out.writePng(argv[8]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--compare") return compare(argv[2], argv[3], argv[4]);
    if (argc == 9 && std::string(argv[1]) == "--zoom") return zoom(argv);
    const bool reference = argc == 3 && std::string(argv[2]) == "--reference";
    if (argc != 2 && !reference) {
        std::fprintf(stderr,
                     "usage: hunt_views DIR [--reference] | --compare A B DIFF | --zoom IN X Y W H K OUT\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    referenceViews = reference;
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
    {
        // The scope as the player raises it: the driver turns onto an animal
        // and zooms, holding fire.
        Hunt h = start("forest");
        if (!h.renderer) return 1;
        auto* driver = h.engine->createObject("Autoplay")->addComponent<AutoplayDriver>();
        driver->fire = false;
        for (int i = 0; i < 1200 && !(Gun::instance && Gun::instance->Zooming); ++i) h.engine->runFrame();
        for (int i = 0; i < 40; ++i) h.engine->runFrame();
        ok &= shoot(h, dir / "forest_scope_raised.png");
    }
    return ok ? 0 : 1;
}
