/*
 * Boots the game headless for each test and lets the test act on what the screen shows. SetUp
 * comes first: it installs the systems and registers the scenes that loadMenu and runUntilScene
 * need. tap, usable and shown each take a new UiSnapshot, so they judge the current screen, while
 * object walks the object tree instead.
 */
#include "MenuSceneTest.h"

#include "app/UiSnapshot.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "progress/PrefKeys.h"
#include "scenes/SceneCatalog.h"

using platform::GameObject;

void MenuSceneTest::SetUp() {
    // The base builds the engine that engine() dereferences, so it has to run before anything is
    // installed.
    EngineTest::SetUp();
    platform::window::PresentationOptions presentation;
    presentation.headless = true;
    ASSERT_TRUE(GameSystems::install(engine(), presentation));
    SceneCatalog::registerAll(engine().scenes());
}

void MenuSceneTest::loadMenu(bool noticeAccepted) {
    // Written before the load, so that the menu finds the notice already accepted when it starts.
    if (noticeAccepted) platform::Prefs::setInt(progress::keys::PrivacyPolicy, 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    frames(1);
}

// Needs a loaded main menu, so call loadMenu first; the same goes for selection.
MainMenuScript& MenuSceneTest::menu() { return *MainMenuScript::instance.get(); }

LevelSelection& MenuSceneTest::selection() {
    return *menu().LevelSelection.get()->getComponent<LevelSelection>();
}

namespace {
// Depth first, parent before children: among objects of the same name the first in tree order is
// returned.
GameObject* search(GameObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        if (GameObject* found = search(o.transform().child(i).gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* MenuSceneTest::object(const std::string& name) {
    // Down from the scenes' roots, so that hidden objects are found too.
    for (const char* root :
         {"MenuCanvas", "NoticeCanvas", "SplashCanvas", "MainMenu", "Splash", "GunsModels"}) {
        if (GameObject* r = engine().find(root)) {
            if (GameObject* found = search(*r, name)) return found;
        }
    }
    return nullptr;
}

bool MenuSceneTest::usable(const std::string& name) {
    for (const UiWidget& w : UiSnapshot::take()) {
        if (w.name == name) return w.usable;
    }
    return false;
}

bool MenuSceneTest::shown(const std::string& name) {
    for (const UiWidget& w : UiSnapshot::take()) {
        if (w.name == name) return true;
    }
    return false;
}

bool MenuSceneTest::tap(const std::string& name) {
    for (const UiWidget& w : UiSnapshot::take()) {
        if (w.name != name) continue;
        // The first widget of that name decides: if it is not usable the tap fails, even if a
        // later one shares the name.
        if (!w.usable) return false;
        // The middle of the rectangle: x 100 and width 40 give 120.
        platform::ui::UiSystem::current().tap(
            {w.rect.x + w.rect.width * 0.5f, w.rect.y + w.rect.height * 0.5f});
        frames(2);
        return true;
    }
    return false;
}

bool MenuSceneTest::runUntilScene(const std::string& name, int maxFrames) {
    return runUntil([&] { return engine().scenes().activeSceneName() == name; }, maxFrames);
}
