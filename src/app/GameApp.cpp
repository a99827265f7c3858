#include "app/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/AutoplayDriver.h"
#include "app/AutoplayThermal.h"
#include "app/GameSystems.h"
#include "app/MenuAutoplay.h"
#include "app/UiSnapshot.h"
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

// The flags the level selection's environment choice sets (forest, jungle,
// snow); the hunt's creation then withdraws what progress has not unlocked.
void chooseEnvironment(const std::string& environment) {
    Game_Controller::Snow = environment == "snow";
    Game_Controller::Forest = environment == "forest";
    Game_Controller::Jungle = environment == "jungle";
    LevelSelectionFlags::temp = environment == "jungle";
}

}  // namespace

int GameApp::run(const CommandLine& options) {
    // Refuse what cannot work before anything is written.
    if (options.screenshot && options.headless) {
        fail("--screenshot needs a window: drop --headless (under xvfb-run when there is no display)");
        return 2;
    }
    if (options.screenshot && options.frames < 0) {
        fail("--screenshot needs --frames N: the frame to capture");
        return 2;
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

    platform::EngineOptions engineOptions;
    engineOptions.headless = headless;
    // A picture or widget list of frame N shows the same moment on every run.
    engineOptions.fixedStep = options.screenshot.has_value() || options.dumpUi.has_value();
    platform::Engine engine(engineOptions);
    SceneCatalog::registerAll(engine.scenes());
    if (!GameSystems::install(engine, presentationFor(engine, options))) {
        fail("the window could not be opened (see the line above)");
        return 1;
    }

    platform::Random::seed(options.seed);
    const auto dataDir = platform::prefs::DataDirectory::resolve(options.dataDir);
    auto store = platform::prefs::PreferenceStore::open(platform::prefs::DataDirectory::databaseFile(dataDir));
    if (!store) {
        platform::Log::error("Saved progress unavailable in " + dataDir.string() + "; playing on without saving");
        store = platform::prefs::PreferenceStore::openInMemory();
    }
    platform::Prefs::install(std::move(store));

    // --level goes straight into the hunt with rifle 0, in the forest unless
    // --environment says otherwise; without it the game starts at the launch
    // scene and the menus choose.
    const char* first = LaunchScene::kName;
    if (options.level) {
        GlobalScripts::CurrLevelIndex = *options.level;
        chooseEnvironment(options.environment.value_or("forest"));
        first = "Game_Play";
    }
    engine.scenes().loadSceneNow(first);
    if (options.autoplay) {
        platform::GameObject* player = engine.createObject("Autoplay");
        engine.markSurvivesLoads(player);
        // One level asked for: stop after its outcome; else play on level
        // after level, choosing each through the menus.
        auto* hunter = player->addComponent<AutoplayDriver>();
        hunter->quitAfterOutcome = options.level.has_value();
        if (!options.level) {
            hunter->homeAfterOutcome = true;
            player->addComponent<MenuAutoplay>()->environment = options.environment.value_or("");
        }
        player->addComponent<AutoplayThermal>();
    }
    engine.run(options.frames);
    const bool dumped = !options.dumpUi || UiSnapshot::write(*options.dumpUi);
    platform::Prefs::store().checkpoint();
    platform::Prefs::reset();
    if (!dumped) {
        fail("the widget list could not be written to " + options.dumpUi->string());
        return 1;
    }
    return 0;
}
