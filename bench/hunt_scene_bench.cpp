// The whole hunt: building the scene, a headless frame of a busy level, the
// window's frame rate under Xvfb and the memory the hunt holds.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchTiming.h"
#include "ResidentMemory.h"
#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/hunt/HuntWorld.h"
#include "support/XvfbServer.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<platform::Engine> huntEngine(bool headless, int level) {
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    auto engine = std::make_unique<platform::Engine>(platform::EngineOptions{});
    platform::window::PresentationOptions presentation;
    presentation.headless = headless;
    presentation.vsync = false;
    if (!GameSystems::install(*engine, presentation)) return nullptr;
    SceneCatalog::registerAll(engine->scenes());
    GlobalScripts::CurrLevelIndex = level;
    Game_Controller::Forest = true;
    return engine;
}

void startPlay(platform::Engine& engine) {
    engine.scenes().loadSceneNow(scenes::GamePlayScene::kName);
    engine.runFrame();
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->OnObjectiveOk();
    for (int i = 0; i < 120; ++i) engine.runFrame();  // animals under way
}

}  // namespace

int main() {
    platform::Log::setEcho(false);

    // The world is prepared once (off the main thread in the game's
    // asynchronous load) and kept by the scene; each level load builds the
    // scene graph. The copy timed here is let go before the scene makes its
    // own, so that the memory figures count the one world the game holds.
    double prepareMs = 0.0;
    {
        const auto prepareStart = std::chrono::steady_clock::now();
        const auto world = scenes::HuntWorld::prepare();
        prepareMs = msSince(prepareStart);
    }
    double buildMs = 0.0;
    {
        auto engine = huntEngine(true, 0);
        buildMs = medianSeconds(9, [&] {
            engine->scenes().loadSceneNow(scenes::GamePlayScene::kName);
        }) * 1e3;
    }

    double level24Ms = 0.0;
    double rssHeadless = 0.0;
    {
        auto engine = huntEngine(true, 24);
        startPlay(*engine);
        level24Ms = medianSeconds(600, [&] { engine->runFrame(); }) * 1e3;
        rssHeadless = residentMb();
    }

    double fps = 0.0;
    double thermalFps = 0.0;
    double rssWindow = 0.0;
    std::string error;
    if (auto xvfb = XvfbServer::start(&error, 1280, 720)) {
        auto engine = huntEngine(false, 0);
        if (engine) {
            startPlay(*engine);
            const double frameSeconds = medianSeconds(240, [&] { engine->runFrame(); });
            fps = frameSeconds > 0 ? 1.0 / frameSeconds : 0.0;
            rssWindow = residentMb();
            // The same view under thermal vision (4 s of its 15): graded in
            // its own target, the fog lifted, the markers' camera drawing.
            if (LevelsContoller::instance) LevelsContoller::instance->Infra_Active(nullptr);
            const double thermalSeconds = medianSeconds(240, [&] { engine->runFrame(); });
            thermalFps = thermalSeconds > 0 ? 1.0 / thermalSeconds : 0.0;
        }
    } else {
        std::fprintf(stderr, "bench_hunt_scene: no Xvfb, window figures skipped: %s\n", error.c_str());
    }

    std::printf("figure: hunt_world_prepare_ms %.1f ms\n", prepareMs);
    std::printf("figure: hunt_scene_build_ms %.1f ms\n", buildMs);
    std::printf("figure: hunt_frame_level24_ms %.3f ms\n", level24Ms);
    std::printf("figure: hunt_window_fps %.1f fps\n", fps);
    std::printf("figure: hunt_window_fps_thermal %.1f fps\n", thermalFps);
    std::printf("figure: thermal_over_plain_frame %.2f\n", thermalFps > 0 ? fps / thermalFps : 0.0);
    std::printf("figure: hunt_rss_mb %.1f MB\n", rssWindow > 0 ? rssWindow : rssHeadless);
    std::printf("figure: hunt_rss_headless_mb %.1f MB\n", rssHeadless);
    return 0;
}
