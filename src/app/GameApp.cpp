#include "app/GameApp.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayDriver.h"
#include "app/AutoplayThermal.h"
#include "app/GameSystems.h"
#include "app/MenuAutoplay.h"
#include "app/MonkeyDriver.h"
#include "app/RunRecording.h"
#include "app/SaveProblemNotice.h"
#include "app/SavedProgress.h"
#include "app/StopSignals.h"
#include "app/UiSnapshot.h"
#include "frontend/Guns_Selection.h"
#include "hunt/Game_Controller.h"
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/window/Presentation.h"
#include "progress/GlobalScripts.h"
#include "scenes/GameServices.h"
#include "scenes/LaunchScene.h"
#include "scenes/SceneCatalog.h"

namespace {

void fail(const std::string& text) { std::fprintf(stderr, "vantage: %s\n", text.c_str()); }

// Why a picture could not be written at path, found before the run so that a
// mistyped folder does not cost the whole run; empty when it looks writable.
// The write itself is checked again (a full disk shows only then).
std::string screenshotTargetProblem(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec)) return "there is no folder " + folder.string();
    const bool exists = std::filesystem::exists(path, ec);
    if (::access(exists ? path.c_str() : folder.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
}

platform::window::PresentationOptions presentationFor(const platform::Engine& engine,
                                                      const CommandLine& options) {
    platform::window::PresentationOptions presentation;
    presentation.headless = engine.headless();
    if (options.screenshot) {
        presentation.screenshot = options.screenshot;
        presentation.screenshotFrame = static_cast<std::uint64_t>(options.frames);
        presentation.vsync = false;
    }
    return presentation;
}

// The presentation, with what it logs held back: a window that cannot be
// opened is one line (the reason, and what to do), else the lines follow.
bool installQuietly(platform::Engine& engine, const platform::window::PresentationOptions& presentation) {
    const bool echo = platform::Log::echo();
    const std::size_t before = platform::Log::entries().size();
    platform::Log::setEcho(false);
    const bool installed = GameSystems::install(engine, presentation);
    platform::Log::setEcho(echo);
    const std::vector<platform::Log::Entry> entries = platform::Log::entries();
    if (!installed) {
        const std::string why = entries.size() > before ? entries.back().text : "no window could be opened";
        fail(why + "; --headless runs without a window");
        return false;
    }
    for (std::size_t i = before; echo && i < entries.size(); ++i) {
        std::fprintf(stderr, "%s\n", platform::Log::format(entries[i]).c_str());
    }
    return true;
}

// 0 once the picture is written. Otherwise 1: the writer has said why in
// one line, or the run ended before the frame (the player closed the window,
// the autoplay finished its level) and this says so.
int screenshotExit(platform::Engine& engine, const CommandLine& options, std::uint64_t framesRun) {
    const platform::render::Renderer* renderer = engine.system<platform::render::Renderer>();
    const auto state =
        renderer ? renderer->screenshotState() : platform::render::Renderer::ScreenshotState::None;
    if (state == platform::render::Renderer::ScreenshotState::Written) return 0;
    if (state != platform::render::Renderer::ScreenshotState::Failed) {
        fail("screenshot not written to " + options.screenshot->string() + ": the run ended at frame " +
             std::to_string(framesRun) + ", before frame " + std::to_string(options.frames));
    }
    return 1;
}

// The flags the level selection's environment choice sets (forest, jungle,
// snow); the hunt's creation then withdraws what progress has not unlocked.
void chooseEnvironment(const std::string& environment) {
    Game_Controller::Snow = environment == "snow";
    Game_Controller::Forest = environment == "forest";
    Game_Controller::Jungle = environment == "jungle";
    LevelSelectionFlags::temp = environment == "jungle";
}

// Headless runs drive the networks with the engine's own clock, so they
// repeat exactly, and so do recorded and replayed runs (the recorded real
// steps drive it); otherwise in a window the networks answer in real time.
platform::ads::AdNetworkSettings adNetworksFor(const platform::Engine& engine, const CommandLine& options) {
    platform::ads::AdNetworkSettings settings;
    const bool driven = engine.headless() || options.record || options.replay;
    settings.clock = driven ? platform::ads::AdServer::Clock::Driven : platform::ads::AdServer::Clock::Wall;
    settings.seed = options.seed;
    if (options.adLatency) settings.latencySeconds = *options.adLatency;
    if (options.adFill) settings.fillRate = *options.adFill;
    settings.inventory = GameServices::houseAds();
    return settings;
}

}  // namespace

int GameApp::run(const CommandLine& given) {
    CommandLine options = given;  // a replay fills in the recorded run's choices
    // Refuse what cannot work before anything is written.
    if (options.screenshot && options.headless) {
        fail("--screenshot needs a window: drop --headless (under xvfb-run when there is no display)");
        return 2;
    }
    if (options.screenshot && options.frames < 0) {
        fail("--screenshot needs --frames N: the frame to capture");
        return 2;
    }
    if (options.screenshot) {
        if (const std::string problem = screenshotTargetProblem(*options.screenshot); !problem.empty()) {
            fail("screenshot not written to " + options.screenshot->string() + ": " + problem);
            return 1;
        }
    }
    if (options.dumpUi && options.frames < 0) {
        fail("--dump-ui needs --frames N: the frame whose widgets to write");
        return 2;
    }
    bool headless = options.headless;
    if (!headless && !platform::window::Presentation::displayAvailable()) {
        if (options.screenshot) {
            fail("--screenshot needs a display (run under xvfb-run)");
            return 2;
        }
        std::fprintf(stderr, "vantage: no display found; running headless\n");
        headless = true;
    }
    RunRecording recording;
    if (auto error = recording.prepare(options)) {
        fail(*error);
        return 2;
    }

    StopSignals::install();
    // Declared before the engine so that it outlives every hook that may save.
    std::unique_ptr<SavedProgress> progress;
    platform::EngineOptions engineOptions;
    engineOptions.headless = headless;
    // A picture or widget list of frame N shows the same moment on every run.
    engineOptions.fixedStep = options.screenshot.has_value() || options.dumpUi.has_value();
    platform::Engine engine(engineOptions);
    SceneCatalog::registerAll(engine.scenes());
    // Without a player's clock a run repeats exactly, scene loads included.
    engine.scenes().setWaitForPreparations(engine.headless() || engineOptions.fixedStep);
    auto presentation = presentationFor(engine, options);
    recording.adjust(presentation);
    if (!installQuietly(engine, presentation)) return 2;
    engine.addSystem<StopSignals>();

    platform::Random::seed(options.seed);
    if (recording.replaying()) {
        // A replay plays on its own copy of the recorded progress: it holds no
        // data folder and, being no new session, sends no events.
        platform::Prefs::install(recording.replayStore());
    } else {
        std::string error;
        progress = SavedProgress::open(options.dataDir, error);
        if (!progress) {
            fail(error);
            return 2;
        }
        platform::analytics::Analytics::start(progress->folder() / platform::analytics::Analytics::kFileName);
    }
    if (headless && options.frames < 0 && !options.autoplay && !options.monkey && !recording.replaying()) {
        std::fprintf(stderr,
                     "vantage: headless without --frames or --autoplay: runs until stopped (Ctrl+C)\n");
    }
    if (options.ads) {
        platform::ads::AdNetworks::configure(adNetworksFor(engine, options));
    } else {
        platform::Log::info("Ads are off for this run");
    }
    GameServices::build(engine, options.ads);

    // --level goes straight into the hunt with rifle 0, in the forest unless
    // --environment and --rifle say otherwise; without it the game starts at
    // the launch scene and the menus choose.
    const char* first = LaunchScene::kName;
    if (options.level) {
        GlobalScripts::CurrLevelIndex = *options.level;
        chooseEnvironment(options.environment.value_or("forest"));
        Guns_Selection::g_no = options.rifle.value_or(0);
        first = "Game_Play";
    }
    recording.start(engine, options);
    if (!engine.scenes().loadSceneNow(first)) return 2;  // the error line is out
    if (options.autoplay) {
        platform::GameObject* player = engine.createObject("Autoplay");
        engine.markSurvivesLoads(player);
        // One level asked for: stop after its outcome; else play on level
        // after level, choosing each through the menus.
        auto* hunter = player->addComponent<AutoplayDriver>();
        hunter->quitAfterOutcome = options.level.has_value();
        // A replay's recorded input plays: the hunter only keeps its account
        // and its summary, and the menus' and thermal players stay away.
        hunter->feedInput = !recording.replaying();
        if (!options.level) {
            hunter->homeAfterOutcome = true;
            if (hunter->feedInput)
                player->addComponent<MenuAutoplay>()->environment = options.environment.value_or("");
        }
        if (hunter->feedInput) player->addComponent<AutoplayThermal>();
    }
    platform::GameObject* notice = engine.createObject("SaveProblemNotice");
    engine.markSurvivesLoads(notice);
    notice->addComponent<SaveProblemNotice>();
    MonkeyDriver* monkey =
        options.monkey ? &engine.addSystem<MonkeyDriver>(*options.monkey, options.seed) : nullptr;
    const std::uint64_t framesRun = engine.run(options.frames);
    // However the loop ended (a quit, the window closed, the frame limit), the
    // quit hooks run before anything stops.
    engine.endApplication();
    platform::ads::AdNetworks::shutdown();
    platform::analytics::Analytics::stop();
    const std::optional<std::string> replayError = recording.finish(engine);
    const bool dumped = !options.dumpUi || UiSnapshot::write(*options.dumpUi);
    // The progress is saved before anything is said about the run.
    if (progress) {
        progress.reset();
    } else {
        platform::Prefs::reset();
    }
    if (replayError) {
        fail(*replayError);
        return 1;
    }
    if (!dumped) {
        fail("the widget list could not be written to " + options.dumpUi->string());
        return 1;
    }
    if (monkey && monkey->failed()) return 1;
    return options.screenshot ? screenshotExit(engine, options, framesRun) : 0;
}
