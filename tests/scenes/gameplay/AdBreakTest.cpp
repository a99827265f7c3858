#include <string>

#include "HuntSceneTest.h"
#include "ads/AdmobAds.h"
#include "app/AutoplayDriver.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Timer.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "progress/GlobalScripts.h"
#include "scenes/GameServices.h"
#include "support/TempDir.h"

using platform::GameObject;
using platform::ads::AdScreen;

namespace {

class AdBreakTest : public HuntSceneTest {
protected:
    void SetUp() override {
        HuntSceneTest::SetUp();
        platform::Prefs::install(platform::prefs::PreferenceStore::open(dir.path() / "prefs.sqlite3"));
        platform::analytics::Analytics::start(dir.path() / "analytics.jsonl");
        platform::ads::AdNetworkSettings networks;
        networks.clock = platform::ads::AdServer::Clock::Driven;
        networks.inventory = GameServices::houseAds();
        platform::ads::AdNetworks::configure(networks);
    }
    void TearDown() override {
        HuntSceneTest::TearDown();
        platform::ads::AdNetworks::resetStatics();
        platform::analytics::Analytics::resetStatics();
        platform::Prefs::reset();
    }
    TempDir dir;
};

// Level 0 runs out of time: the failed panel comes with an interstitial over
// it, the game stands still beneath until the driver, as a player would,
// taps the close control; then it restarts the level and plays on.
TEST_F(AdBreakTest, AnInterstitialAfterAFailedLevelCoversItUntilClosedAndPlayGoesOn) {
    GameServices::build(engine(), true);
    loadLevel(0);
    GameObject* hands = engine().createObject("Autoplay");
    engine().markSurvivesLoads(hands);
    auto* driver = hands->addComponent<AutoplayDriver>();
    driver->quitAfterOutcome = false;
    driver->fire = false;  // it aims and waits: only the countdown ends the level
    // The secondary network is ready at 1.8 s and has its placements 0.6 s later.
    ASSERT_TRUE(runUntil(
        [] { return GlobalScripts::GameStarted && platform::Time::realtimeSinceStartup() > 3.0; }, 600));
    Timer::timemanager->time = 0.5f;
    ASSERT_TRUE(runUntil([&] { return engine().find("FailedPanel") != nullptr; }, 120));
    const GamePlay_UI_Handler* failed = GamePlay_UI_Handler::instance.get();
    ASSERT_TRUE(engine().find(AdScreen::kFullScreenRoot)) << "the interstitial comes with the failed panel";
    EXPECT_TRUE(engine().gameHeld());
    EXPECT_TRUE(platform::Log::contains("testing"));

    // Nothing moves beneath it while the close control is not yet there.
    const double gameTime = platform::Time::time();
    frames(150);
    EXPECT_EQ(platform::Time::time(), gameTime);
    EXPECT_TRUE(engine().find(AdScreen::kFullScreenRoot));
    EXPECT_EQ(GamePlay_UI_Handler::instance.get(), failed);

    ASSERT_TRUE(runUntil([&] { return !engine().find(AdScreen::kFullScreenRoot); }, 300))
        << "the driver closes it";
    EXPECT_FALSE(engine().gameHeld());
    EXPECT_TRUE(engine().find("FailedPanel")) << "the level is where it was";
    // The restarted level's handler may sit at the freed one's address, so the
    // restart is told by its start line, not by the pointer.
    ASSERT_TRUE(runUntil(
        [] { return platform::Log::count("Level 0 start: Ok") == 2 && GlobalScripts::GameStarted; }, 900))
        << "restarted and running again";
    EXPECT_TRUE(platform::Log::contains("Load Vexil Inter"));
    EXPECT_TRUE(platform::Log::contains("Level 0 failed : Ok"));
}

// An interstitial at the kill target comes while no panel covers the level:
// the pointer the level holds in the window is let go for its close control.
TEST_F(AdBreakTest, AnAdOverTheRunningLevelLetsThePointerGo) {
    GameServices::build(engine(), true);
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    ASSERT_TRUE(runUntil([] { return platform::Time::realtimeSinceStartup() > 3.0; }, 600));
    EXPECT_TRUE(platform::Screen::pointerLocked());
    AdmobAds::instance->showVexilInterstitialAd();
    frames(1);
    ASSERT_TRUE(engine().find(AdScreen::kFullScreenRoot));
    EXPECT_FALSE(platform::Screen::pointerLocked());
    ASSERT_TRUE(runUntil([&] { return engine().find(AdScreen::kCloseButton) != nullptr; }, 300));
    engine().find(AdScreen::kCloseButton)->getComponent<platform::ui::Button>()->click();
    frames(1);
    EXPECT_TRUE(platform::Screen::pointerLocked());
}

}  // namespace
