#include "app/GameApp.h"

#include <cstdio>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "scenes/LaunchScene.h"
#include "scenes/SceneCatalog.h"

namespace {

void fail(const char* text) { std::fprintf(stderr, "vantage: %s\n", text); }

}  // namespace

int GameApp::run(const CommandLine& options) {
    platform::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    platform::Engine engine(engineOptions);
    SceneCatalog::registerAll(engine.scenes());

    // Refuse what this build cannot do before anything is written.
    if ((options.level || options.autoplay) && !engine.scenes().hasScene("Game_Play")) {
        fail("the hunt scene is not part of this build yet (--level, --autoplay)");
        return 2;
    }
    if (options.screenshot) {
        fail("screenshots are not part of this build yet (--screenshot)");
        return 2;
    }

    platform::Random::seed(options.seed);
    const auto dataDir = platform::prefs::DataDirectory::resolve(options.dataDir);
    auto store = platform::prefs::PreferenceStore::open(platform::prefs::DataDirectory::databaseFile(dataDir));
    if (!store) {
        platform::Log::error("Saved progress unavailable in " + dataDir.string() + "; playing on without saving");
        store = platform::prefs::PreferenceStore::openInMemory();
    }
    platform::Prefs::install(std::move(store));

    engine.scenes().loadSceneNow(options.level ? "Game_Play" : LaunchScene::kName);
    engine.run(options.frames);
    platform::Prefs::store().checkpoint();
    platform::Prefs::reset();
    return 0;
}
