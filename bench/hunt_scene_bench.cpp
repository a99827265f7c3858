// The whole hunt: building the scene, a headless frame of a busy level, the
// window's frame rate in play and the memory the hunt holds.
//
// The window figures come from level 24 at 1280x720 under a private Xvfb on
// Mesa's llvmpipe, on the real clock as the game runs: first the player
// sweeps the vantage view once round, then the autoplay driver plays (it
// turns, scopes, fires, rides the kill-cams and uses thermal vision). Before
// the sweep, the vantage view's triangles and draws are read. The headless
// and window runs are child processes, so that each resident size counts one
// hunt alone and llvmpipe takes its thread count (LP_NUM_THREADS, 4 unless
// set) at start.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "BenchTiming.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayThermal.h"
#include "app/GameSystems.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/hunt/HuntWorld.h"
#include "support/XvfbServer.h"

namespace {

constexpr int kLevel = 24;
constexpr int kPlayFrames = 1800;
// Frames of the sweep, and the look input of each (a full turn in about that many).
constexpr int kSweepFrames = 480;
constexpr float kSweepLook = 0.375f;
constexpr const char* kDefaultThreads = "4";

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<platform::Engine> huntEngine(bool headless, int level) {
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    platform::EngineOptions options;
    options.headless = headless;  // the window runs on the real clock, as the game does
    auto engine = std::make_unique<platform::Engine>(options);
    platform::window::PresentationOptions presentation;
    presentation.headless = headless;
    presentation.vsync = false;
    if (!GameSystems::install(*engine, presentation)) return nullptr;
    SceneCatalog::registerAll(engine->scenes());
    GlobalScripts::CurrLevelIndex = level;
    Game_Controller::Forest = true;
    return engine;
}

// The level loaded, its briefing confirmed, a few frames run.
void startPlay(platform::Engine& engine, int frames) {
    if (!engine.scenes().loadSceneNow(scenes::GamePlayScene::kName)) std::abort();
    engine.runFrame();
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->OnObjectiveOk();
    for (int i = 0; i < frames; ++i) engine.runFrame();
}

int headlessChild() {
    auto engine = huntEngine(true, kLevel);
    if (!engine) return 1;
    startPlay(*engine, 120);  // animals under way
    const double frameMs = medianSeconds(600, [&] { engine->runFrame(); }) * 1e3;
    std::printf("figure: hunt_frame_level24_ms %.3f ms\n", frameMs);
    std::printf("figure: hunt_rss_headless_mb %.1f MB\n", platform::FreeMemory::residentMb());
    return 0;
}

// A kill-cam runs in slow motion, or shows the follow or bullet camera,
// which draw over the eye's and the rifle's own.
bool killCamOn() {
    if (platform::Time::timeScale() < 0.99f && platform::Time::timeScale() > 1e-3f) return true;
    for (const platform::render::Camera* c : platform::render::Camera::allCameras()) {
        if (c->depth() > 1.5f) return true;
    }
    return false;
}

struct Samples {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double at(double q) { return ms.empty() ? 0.0 : percentile(ms, q); }
};

int windowChild() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    auto engine = huntEngine(false, kLevel);
    if (!engine) return 1;
    const platform::render::Renderer* renderer = engine->system<platform::render::Renderer>();
    startPlay(*engine, 10);
    const platform::render::RenderStats vantage = renderer->stats();
    const double rssAtStart = platform::FreeMemory::residentMb();

    Samples all, sweep, plain, killCam, infrared, triangles, draws;
    std::vector<double> rssAlong;
    const auto timedFrame = [&](Samples* kind) {
        const auto t0 = std::chrono::steady_clock::now();
        engine->runFrame();
        const double ms = msSince(t0);
        all.add(ms);
        if (!kind) {
            const bool warm = LevelsContoller::instance.get() && LevelsContoller::instance->isInfrared;
            kind = killCamOn() ? &killCam : warm ? &infrared : &plain;
        }
        kind->add(ms);
        triangles.add(double(renderer->stats().triangles));
        draws.add(double(renderer->stats().drawCalls));
    };
    // The sweep: the view turned round as a player's mouse would turn it.
    const platform::GameObject* eye = engine->find("FPSCamera");
    glm::vec3 last = eye ? eye->transform().forward() : glm::vec3(0, 0, 1);
    float turned = 0.0f;
    for (int i = 0; i < kSweepFrames && !engine->finished(); ++i) {
        if (auto* input = platform::input::InputSystem::current())
            input->scripted().setAxis("Mouse X", kSweepLook);
        timedFrame(&sweep);
        const glm::vec3 now = eye ? eye->transform().forward() : last;
        turned += glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(glm::vec2(now.x, now.z)), glm::normalize(glm::vec2(last.x, last.z))),
            -1.0f, 1.0f)));
        last = now;
    }

    platform::GameObject* player = engine->createObject("Autoplay");
    engine->markSurvivesLoads(player);
    player->addComponent<AutoplayDriver>();
    const AutoplayThermal* thermal = player->addComponent<AutoplayThermal>();
    const double gameStart = platform::Time::time();
    int frames = 0;
    // The resident size is read after every frame, outside its timing: it
    // rises with the triangles of the view (the software renderer's binned
    // frame) and falls at the heap trims, so its end alone says little; the
    // headline is the highest a player's machine must hold.
    double rssHighest = rssAtStart;
    for (; frames < kPlayFrames && !engine->finished(); ++frames) {
        timedFrame(nullptr);
        const double now = platform::FreeMemory::residentMb();
        rssHighest = std::max(rssHighest, now);
        if (frames % 300 == 0) rssAlong.push_back(now);
    }
    const double rss = platform::FreeMemory::residentMb();
    const double median = all.at(0.5);
    std::printf("resident MB at the vantage %.1f, then every 300 frames:", rssAtStart);
    for (double r : rssAlong) std::printf(" %.1f", r);
    std::printf(", at the end %.1f, highest %.1f\n", rss, rssHighest);
    std::printf(
        "swept %zu frames (%.0f degrees), then played %d frames, %.1f game seconds, %d kills: %zu frames "
        "plain, "
        "%zu in kill-cams, %zu thermal (%d taps)\n",
        sweep.ms.size(), turned, frames, platform::Time::time() - gameStart, DamageManager::KilledAnimal,
        plain.ms.size(), killCam.ms.size(), infrared.ms.size(), thermal->taps());
    std::printf("figure: hunt_window_triangles %zu\n", vantage.triangles);
    std::printf("figure: hunt_window_draws %zu\n", vantage.drawCalls);
    std::printf("figure: hunt_window_renderer_threads %s\n", threads ? threads : "unset");
    std::printf("figure: hunt_window_fps_level24 %.1f fps\n", median > 0 ? 1000.0 / median : 0.0);
    std::printf("figure: hunt_window_median_ms %.2f ms\n", median);
    std::printf("figure: hunt_window_p99_ms %.2f ms\n", all.at(0.99));
    std::printf("figure: hunt_window_worst_ms %.2f ms\n", all.at(1.0));
    std::printf("figure: hunt_window_sweep_median_ms %.2f ms\n", sweep.at(0.5));
    std::printf("figure: hunt_window_sweep_p99_ms %.2f ms\n", sweep.at(0.99));
    std::printf("figure: hunt_window_plain_median_ms %.2f ms\n", plain.at(0.5));
    std::printf("figure: hunt_window_killcam_p99_ms %.2f ms\n", killCam.at(0.99));
    std::printf("figure: hunt_window_killcam_median_ms %.2f ms\n", killCam.at(0.5));
    std::printf("figure: hunt_window_thermal_median_ms %.2f ms\n", infrared.at(0.5));
    std::printf("figure: hunt_window_play_triangles_median %.0f\n", triangles.at(0.5));
    std::printf("figure: hunt_window_play_triangles_max %.0f\n", triangles.at(1.0));
    std::printf("figure: hunt_window_play_draws_max %.0f\n", draws.at(1.0));
    std::printf("figure: hunt_rss_mb %.1f MB\n", rssHighest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::setEcho(false);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "headless") == 0) return headlessChild();
        if (std::strcmp(argv[2], "window") == 0) return windowChild();
        return 2;
    }

    // The world is prepared once (off the main thread in the game's
    // asynchronous load) and kept by the scene; each level load builds the
    // scene graph.
    double prepareMs = 0.0;
    {
        const auto prepareStart = std::chrono::steady_clock::now();
        const auto world = scenes::HuntWorld::prepare();
        prepareMs = msSince(prepareStart);
    }
    double buildMs = 0.0;
    {
        auto engine = huntEngine(true, 0);
        buildMs = medianSeconds(9,
                                [&] {
                                    if (!engine->scenes().loadSceneNow(scenes::GamePlayScene::kName))
                                        std::abort();
                                }) *
                  1e3;
    }
    std::printf("figure: hunt_world_prepare_ms %.1f ms\n", prepareMs);
    std::printf("figure: hunt_scene_build_ms %.1f ms\n", buildMs);
    std::fflush(stdout);

    int status = runSelf({"--child", "headless"}, {}) ? 0 : 1;
    std::string error;
    if (auto xvfb = XvfbServer::start(&error, 1280, 720)) {
        const char* threads = std::getenv("LP_NUM_THREADS");
        if (!runSelf({"--child", "window"},
                     {std::string("LP_NUM_THREADS=") + (threads ? threads : kDefaultThreads)}))
            status = 1;
    } else {
        std::fprintf(stderr, "bench_hunt_scene: no Xvfb, window figures skipped: %s\n", error.c_str());
    }
    return status;
}
