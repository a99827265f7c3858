// Soak: the autoplay plays all 41 levels twice in a window under Xvfb; the
// resident memory at the start of each level shows whether anything grows
// from load to load.
//
// A software renderer's frame costs the same at any window size (its vertex
// work dominates), so to keep 82 levels within minutes the window is small,
// the frame step a quarter second (physics keeps its 0.02 s step) and each
// level is played to its outcome or for at most a minute of game time
// (kFrameCap frames); then the soak goes Home to the menu, as the panels'
// buttons do, and from there into the next level.
//
// The first pass meets everything for the first time (the menu, each kind of
// animal, bigger levels) and the heap keeps the pages of its highest peak, so
// level starts climb in it and then wander below that peak; the last pass
// meets nothing new, and a higher peak there is memory kept from load to load.
//
// Usage: bench_soak [passes] [frame cap per level] [frame step]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "progress/GlobalScripts.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneCatalog.h"
#include "support/XvfbServer.h"

namespace {

constexpr int kLevels = 41;
constexpr int kFrameCap = 240;
constexpr int kMenuFrames = 20;

double growthPct(double from, double to) { return from > 0.0 ? (to - from) / from * 100.0 : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 2;
    const int frameCap = argc > 2 ? std::atoi(argv[2]) : kFrameCap;
    const float frameStep = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 0.25f;
    platform::Log::setEcho(false);
    std::string error;
    auto xvfb = XvfbServer::start(&error, 320, 240);
    if (!xvfb) {
        std::fprintf(stderr, "bench_soak: no Xvfb, nothing measured: %s\n", error.c_str());
        return 1;
    }
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    platform::EngineOptions options;
    options.frameStep = frameStep;
    platform::Engine engine{options};
    platform::window::PresentationOptions presentation;
    presentation.width = 320;
    presentation.height = 180;
    presentation.vsync = false;
    if (!GameSystems::install(engine, presentation)) return 1;
    SceneCatalog::registerAll(engine.scenes());
    // Each level is prepared within the frame that asks for it, however busy
    // the machine: the frame cap is all play, and every level is played.
    engine.scenes().setWaitForPreparations(true);
    Game_Controller::Forest = true;
    platform::GameObject* player = engine.createObject("Autoplay");
    engine.markSurvivesLoads(player);
    auto* driver = player->addComponent<AutoplayDriver>();
    // After each outcome the driver prints its line and asks to quit; the
    // soak answers no and moves on itself.
    driver->quitAfterOutcome = true;
    engine.setQuitQuestion([] { return false; });

    std::vector<double> rss;
    const auto started = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass) {
        for (int level = 0; level < kLevels; ++level) {
            // Home from the last level into the menu, as a player going on
            // to the next level would, and a moment there.
            if (GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get()) {
                flow->OnTapHome();
                for (int f = 0; f < kMenuFrames; ++f) engine.runFrame();
            }
            GlobalScripts::CurrLevelIndex = level;
            engine.scenes().loadScene(scenes::GamePlayScene::kName);
            engine.runFrame();
            rss.push_back(platform::FreeMemory::residentMb());
            const std::string before = driver->summary();
            int frames = 0;
            for (; frames < frameCap && driver->summary() == before; ++frames) engine.runFrame();
            std::printf("pass %d level %2d: start rss %.1f MB, %d frames: %s\n", pass, level, rss.back(),
                        frames, driver->summary() == before ? "no outcome" : driver->summary().c_str());
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %zu level starts in %.0f s\n", rss.size(), seconds);
    std::printf("figure: soak_rss_first_mb %.1f MB\n", rss.front());
    std::printf("figure: soak_rss_last_mb %.1f MB\n", rss.back());
    // From the very first level's start, before anything was met, to the last.
    std::printf("figure: soak_rss_first_to_last_pct %.2f\n", growthPct(rss.front(), rss.back()));
    if (passes > 1) {
        // The highest level start of the last pass against that of the first:
        // the heap keeps its highest peak, so the level starts of a pass
        // wander below it; memory kept from load to load raises it.
        const auto first = rss.begin();
        const auto last = rss.end() - kLevels;
        const double firstPeak = *std::max_element(first, first + kLevels);
        const double lastPeak = *std::max_element(last, rss.end());
        std::printf("figure: soak_rss_first_pass_peak_mb %.1f MB\n", firstPeak);
        std::printf("figure: soak_rss_last_pass_peak_mb %.1f MB\n", lastPeak);
        std::printf("figure: soak_rss_growth_pct %.2f\n", growthPct(firstPeak, lastPeak));
    }
    return 0;
}
