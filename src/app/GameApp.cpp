#include "app/GameApp.h"

#include <cstdio>
#include <memory>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "app/RunRecording.h"
#include "hunt/Game_Controller.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/window/Presentation.h"
#include "progress/GlobalScripts.h"
#include "scenes/LaunchScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TestRangeScene.h"

namespace {

void fail(const std::string& text) { std::fprintf(stderr, "vantage: %s\n", text.c_str()); }

platform::window::PresentationOptions presentationFor(const platform::Engine& engine, const CommandLine& options) {
    platform::window::PresentationOptions presentation;
    presentation.headless = engine.headless();
    if (options.screenshot) {
        presentation.screenshot = options.screenshot;
        presentation.screenshotFrame = static_cast<std::uint64_t>(options.frames);
        presentation.vsync = false;
    }
    return presentation;
}

}  // namespace

int GameApp::run(const CommandLine& given) {
    // Refuse what cannot work before anything is written.
    CommandLine options = given;
    if (options.screenshot && options.headless) {
        fail("--screenshot needs a window: drop --headless (under xvfb-run when there is no display)");
        return 2;
    }
    if (options.screenshot && options.frames < 0) {
        fail("--screenshot needs --frames N: the frame to capture");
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

    platform::EngineOptions engineOptions;
    engineOptions.headless = headless;
    platform::Engine engine(engineOptions);
    SceneCatalog::registerAll(engine.scenes());
    auto presentation = presentationFor(engine, options);
    recording.adjust(presentation);
    if (!GameSystems::install(engine, presentation)) {
        fail("the window could not be opened (see the line above)");
        return 1;
    }

    platform::Random::seed(options.seed);
    const auto dataDir = platform::prefs::DataDirectory::resolve(options.dataDir);
    auto store = recording.replaying()
                     ? recording.replayStore()
                     : platform::prefs::PreferenceStore::open(platform::prefs::DataDirectory::databaseFile(dataDir));
    if (!store) {
        platform::Log::error("Saved progress unavailable in " + dataDir.string() + "; playing on without saving");
        store = platform::prefs::PreferenceStore::openInMemory();
    }
    platform::Prefs::install(std::move(store));

    // Until the menus choose, the hunt starts with the forest and rifle 0.
    const char* first = LaunchScene::kName;
    if (options.level || options.autoplay) {
        GlobalScripts::CurrLevelIndex = options.level.value_or(0);
        Game_Controller::Forest = true;
        first = "Game_Play";
    } else if (options.screenshot) {
        first = TestRangeScene::kName;
    }
    recording.start(engine, options);
    engine.scenes().loadSceneNow(first);
    if (options.autoplay) {
        platform::GameObject* player = engine.createObject("Autoplay");
        engine.markSurvivesLoads(player);
        // One level asked for: stop after its outcome; else play on level after level.
        player->addComponent<AutoplayDriver>()->quitAfterOutcome = options.level.has_value();
    }
    engine.run(options.frames);
    if (auto error = recording.finish(engine)) {
        fail(*error);
        platform::Prefs::reset();
        return 1;
    }
    platform::Prefs::store().checkpoint();
    platform::Prefs::reset();
    return 0;
}
