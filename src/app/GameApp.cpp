#include "app/GameApp.h"

#include <cstdio>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Presentation.h"
#include "scenes/LaunchScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TestRangeScene.h"

namespace {

void fail(const std::string& text) { std::fprintf(stderr, "vantage: %s\n", text.c_str()); }

// The backends every scene relies on, in the order their frame hooks run:
// the window pumps input first, the UI hit-tests what input read, and the
// renderer draws after everything has moved.
bool installSystems(platform::Engine& engine, const CommandLine& options) {
    platform::window::PresentationOptions presentation;
    presentation.headless = engine.headless();
    if (options.screenshot) {
        presentation.screenshot = options.screenshot;
        presentation.screenshotFrame = static_cast<std::uint64_t>(options.frames);
        presentation.vsync = false;
    }
    if (!platform::window::Presentation::install(engine, presentation)) return false;
    engine.addSystem<platform::input::InputSystem>();
    engine.addSystem<platform::ui::UiSystem>();
    engine.addSystem<platform::physics::PhysicsWorld>();
    engine.addSystem<platform::nav::NavigationSystem>();
    engine.addSystem<platform::anim::AnimationSystem>();
    engine.addSystem<platform::tween::TweenSystem>();
    engine.addSystem<platform::audio::AudioSystem>();
    return true;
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
    platform::Engine engine(engineOptions);
    SceneCatalog::registerAll(engine.scenes());
    if ((options.level || options.autoplay) && !engine.scenes().hasScene("Game_Play")) {
        fail("the hunt scene is not part of this build yet (--level, --autoplay)");
        return 2;
    }
    if (!installSystems(engine, options)) {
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

    const char* first = LaunchScene::kName;
    if (options.level) {
        first = "Game_Play";
    } else if (options.screenshot) {
        first = TestRangeScene::kName;
    }
    engine.scenes().loadSceneNow(first);
    engine.run(options.frames);
    platform::Prefs::store().checkpoint();
    platform::Prefs::reset();
    return 0;
}
