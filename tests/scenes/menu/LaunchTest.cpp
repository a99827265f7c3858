// From the launch scene to the menu, and the privacy notice there.
#include <gtest/gtest.h>

#include "MenuSceneTest.h"
#include "frontend/InitialSceneLoader.h"
#include "frontend/loadingscript.h"
#include "frontend/splashscreencontrol.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

using platform::Prefs;

namespace {

// Runs the engine frame by frame to check how long the launch scenes take to reach the menu, and
// how the privacy notice there is shown, accepted and remembered. The timing tests load a scene
// and measure engine time until the menu is active; the wait stops after 600 frames, so a scene
// that never arrives gives a wrong duration instead of a hang. The notice tests start from
// loadMenu, whose flag decides whether the notice is still pending, and read the acceptance back
// from Prefs.
double secondsUntilScene(platform::Engine& engine, const char* scene) {
    const double start = platform::Time::time();
    for (int i = 0; i < 600 && engine.scenes().activeSceneName() != scene; ++i) engine.runFrame();
    return platform::Time::time() - start;
}

TEST_F(MenuSceneTest, LaunchSceneHandsOverToTheMenuAfterTwoSeconds) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Launch"));
    EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 0);
    // The tolerance is 0.025 s, one and a half frames at 60 a second, because the scene is only
    // looked at between whole frames.
    EXPECT_NEAR(secondsUntilScene(engine(), "MainMenu"), 2.0, 1.5 / 60.0);
    EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 1);
}

TEST_F(MenuSceneTest, AcceptingOnTheSplashDoesNotDelayTheFirstHop) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Launch"));
    frames(30);
    engine().findObjectOfType<splashscreencontrol>()->acceptpolicy();
    EXPECT_FALSE(object("privacypolicy")->activeSelf());
    // The 30 frames run before measuring count as half a second, so about 1.5 s should remain.
    EXPECT_NEAR(secondsUntilScene(engine(), "MainMenu") + 30.0 / 60.0, 2.0, 1.5 / 60.0);
}

TEST_F(MenuSceneTest, PlainLoaderHopsAfterOneAndAHalfSeconds) {
    engine().scenes().registerScene({"PlainLaunch", 9, [](platform::Engine& e, const std::shared_ptr<void>&) {
                                         e.createObject("Loader")->addComponent<InitialSceneLoader>();
                                     }});
    ASSERT_TRUE(engine().scenes().loadSceneNow("PlainLaunch"));
    EXPECT_NEAR(secondsUntilScene(engine(), "MainMenu"), 1.5, 1.5 / 60.0);
}

TEST_F(MenuSceneTest, FirstLaunchShowsTheNoticeItsExitAfterSixSecondsAndAcceptingHidesIt) {
    loadMenu(false);
    EXPECT_TRUE(shown("PrivacyNoticeCard"));
    EXPECT_FALSE(usable("PlayButton"));  // the notice covers the menu
    // 5.9 and 6.05 bracket the six seconds; both are readings of the engine clock, not time since
    // the menu loaded.
    runUntil([] { return platform::Time::time() >= 5.9; });
    EXPECT_FALSE(shown("Exitbutton"));
    runUntil([] { return platform::Time::time() >= 6.05; });
    EXPECT_TRUE(usable("Exitbutton"));
    ASSERT_TRUE(tap("AcceptButton"));
    EXPECT_EQ(Prefs::getInt(progress::keys::PrivacyPolicy), 1);
    EXPECT_FALSE(shown("PrivacyNoticeCard"));
    EXPECT_TRUE(usable("PlayButton"));
}

TEST_F(MenuSceneTest, LaterLaunchesHideTheNoticeInTheFirstFrameYetStillRevealItsExit) {
    loadMenu(true);
    EXPECT_FALSE(shown("PrivacyNoticeCard"));
    EXPECT_TRUE(usable("PlayButton"));
    runUntil([] { return platform::Time::time() >= 6.05; });
    // activeSelf reads an object's own switch whatever its parents do, so the exit counts as
    // revealed while the notice stays off.
    EXPECT_TRUE(object("Exitbutton")->activeSelf());
    EXPECT_FALSE(object("PrivacyNotice")->activeSelf());
}

TEST_F(MenuSceneTest, AcceptingTwiceChangesNothingTheSecondTime) {
    loadMenu(false);
    auto* notice = engine().findObjectOfType<loadingscript>();
    notice->WaitforLoad();
    EXPECT_EQ(Prefs::getInt(progress::keys::PrivacyPolicy), 1);
    // Shown again by hand: a second acceptance neither hides it nor writes.
    notice->Privacy->setActive(true);
    // An acceptance writes 1, so a 5 that survives proves that nothing was written.
    Prefs::setInt(progress::keys::PrivacyPolicy, 5);
    notice->WaitforLoad();
    EXPECT_EQ(Prefs::getInt(progress::keys::PrivacyPolicy), 5);
    EXPECT_TRUE(notice->Privacy->activeSelf());
}

}  // namespace
