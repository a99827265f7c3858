// A player's way from launch through the menus into a hunt and back, by taps
// on what the screen shows; and the built-in player doing the same.
#include <gtest/gtest.h>

#include "MenuSceneTest.h"
#include "app/AutoplayDriver.h"
#include "app/MenuAutoplay.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"
#include "rifle/Gun.h"

namespace {

TEST_F(MenuSceneTest, FromLaunchThroughTheMenusIntoTheHuntAndHomeAgain) {
    // Both values are saved before Launch loads, so the menus start from this progress. Level
    // buttons count from 1 and CurrLevelIndex from 0: the tap on Level13 must end in index 12.
    platform::Prefs::setInt(progress::keys::Unlocked, 12);
    platform::Prefs::setInt(progress::keys::temp, 10);
    ASSERT_TRUE(engine().scenes().loadSceneNow("Launch"));
    ASSERT_TRUE(runUntilScene("MainMenu", 200));
    frames(2);
    // Nothing has set PrivacyPolicy in this test, unlike those that call loadMenu, so the notice
    // has to be accepted before PlayButton can be tapped.
    ASSERT_TRUE(tap("AcceptButton"));
    ASSERT_TRUE(tap("PlayButton"));
    ASSERT_TRUE(tap("Mission2"));
    ASSERT_TRUE(tap("Level13"));
    ASSERT_TRUE(tap("JungleChoice"));
    ASSERT_TRUE(tap("EnvironmentNext"));
    ASSERT_TRUE(tap("StartButton"));
    // tap has already run two frames by now, so the bar must be up within them, while the menu
    // scene is still there.
    EXPECT_TRUE(shown("LoadingBar"));
    // The world is prepared on a worker thread: frames run until it is ready.
    ASSERT_TRUE(runUntilScene("Game_Play", 5000000));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 12);
    EXPECT_TRUE(Game_Controller::Jungle);
    ASSERT_NE(GamePlay_UI_Handler::instance.get(), nullptr);
    frames(2);
    ASSERT_TRUE(tap("OkButton"));
    ASSERT_TRUE(tap("PauseButton"));
    ASSERT_TRUE(tap("HomeButton"));
    ASSERT_TRUE(runUntilScene("MainMenu", 600));
    frames(2);
    EXPECT_TRUE(usable("PlayButton"));
    // The notice accepted above must not come back on the second visit to the menu.
    EXPECT_FALSE(shown("PrivacyNoticeCard"));
}

TEST_F(MenuSceneTest, AutoplayAcceptsTheNoticeAndWinsLevelOneThroughTheMenus) {
    platform::GameObject* hands = engine().createObject("Autoplay");
    // The scenes replace one another during the run. The object has to outlive those loads, since
    // hunter and player are raw pointers read after them.
    engine().markSurvivesLoads(hands);
    auto* hunter = hands->addComponent<AutoplayDriver>();
    // The run must go on after the first outcome and return to the menus, or no second hunt could
    // start.
    hunter->quitAfterOutcome = false;
    hunter->homeAfterOutcome = true;
    auto* player = hands->addComponent<MenuAutoplay>();
    ASSERT_TRUE(engine().scenes().loadSceneNow("Launch"));
    // A second start means that the first hunt is over and the menus were walked again. The checks
    // below therefore see what level 0 left behind: Unlocked went up to 1, and the next target is
    // level 1.
    ASSERT_TRUE(runUntil([&] { return player->huntsStarted() == 2; }, 5000000));
    EXPECT_EQ(platform::Prefs::getInt(progress::keys::PrivacyPolicy), 1);
    EXPECT_EQ(player->target(), 1);
    EXPECT_EQ(platform::Prefs::getInt(progress::keys::Unlocked), 1);
    EXPECT_NE(hunter->summary().find("autoplay: level 0 success"), std::string::npos) << hunter->summary();
    ASSERT_TRUE(runUntilScene("Game_Play", 5000000));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
}

}  // namespace

namespace {

TEST_F(MenuSceneTest, EscapeBacksOutOnePanelAtATime) {
    loadMenu();
    // Two frames after the key, as tap runs after a touch, let the menu react before the next
    // check reads the screen.
    auto escape = [&] {
        platform::input::InputSystem::current()->scripted().tapKey(platform::input::Key::Escape);
        frames(2);
    };
    ASSERT_TRUE(tap("PlayButton"));
    ASSERT_TRUE(tap("Mission1"));
    ASSERT_TRUE(tap("Level1"));
    ASSERT_TRUE(tap("ForestChoice"));
    ASSERT_TRUE(tap("EnvironmentNext"));
    ASSERT_TRUE(shown("ArmouryHeader"));
    // Each press takes back one step of the way in: armoury, environment card, level list, mission
    // list, and then the first screen.
    escape();
    EXPECT_FALSE(shown("ArmouryHeader"));
    EXPECT_TRUE(usable("EnvironmentNext"));
    escape();
    EXPECT_FALSE(shown("EnvironmentCard"));
    EXPECT_TRUE(usable("Level1"));
    escape();
    EXPECT_TRUE(usable("Mission1"));
    escape();
    EXPECT_TRUE(usable("PlayButton"));
    // With no panel left to close, Escape brings up a question with a YesButton. The next Escape
    // must dismiss it like any other panel, without asking the engine to quit.
    escape();
    EXPECT_TRUE(usable("YesButton"));
    escape();
    EXPECT_TRUE(usable("PlayButton"));
    EXPECT_FALSE(engine().quitRequested());
}

}  // namespace

namespace {

// One starting state and what must come of it: how many rifles the player buys, and the name of
// the object that Gun::instance sits on in the hunt.
struct ArmouryChoice {
    int coins;
    int ownedUpTo;  // rifles 1 to this already bought
    int bought;
    const char* rifle;
};

class AutoplayArmoury : public MenuSceneTest, public ::testing::WithParamInterface<ArmouryChoice> {};

// The built-in player buys the next rifle when the balance allows and hunts
// with the best one it owns.
TEST_P(AutoplayArmoury, BuysTheNextRifleItCanAffordAndHuntsWithItsBest) {
    const ArmouryChoice c = GetParam();
    platform::Prefs::setInt(progress::keys::Coins, c.coins);
    // Set before the menu loads, so that the rifles count as bought from the start; with ownedUpTo
    // 0 the loop sets none.
    for (int n = 1; n <= c.ownedUpTo; ++n) platform::Prefs::setInt(progress::keys::gun(n), 1);
    platform::GameObject* hands = engine().createObject("Autoplay");
    engine().markSurvivesLoads(hands);
    auto* player = hands->addComponent<MenuAutoplay>();
    loadMenu();
    ASSERT_TRUE(runUntil([&] { return player->huntsStarted() == 1; }, 20000));
    EXPECT_EQ(player->purchases(), c.bought);
    for (int n = 1; n <= 5; ++n) {
        // Purchases must extend the owned rifles without a gap. With 3 owned and 1 bought, keys 1
        // to 4 read 1 and key 5 reads 0.
        EXPECT_EQ(platform::Prefs::getInt(progress::keys::gun(n)), n <= c.ownedUpTo + c.bought ? 1 : 0) << n;
    }
    ASSERT_TRUE(runUntilScene("Game_Play", 5000000));
    frames(2);
    EXPECT_EQ(Gun::instance->gameObject().name(), c.rifle);
}

// 14999 buys nothing and 15000 buys rifle 1, which pins that price to the coin. 60000 with three
// owned buys just one more, and the last row has nothing left to buy. Hunter is carried while none
// of the five keys is set.
INSTANTIATE_TEST_SUITE_P(Balances, AutoplayArmoury,
                         ::testing::Values(ArmouryChoice{14999, 0, 0, "Hunter"},
                                           ArmouryChoice{15000, 0, 1, "Ranger"},
                                           ArmouryChoice{19999, 1, 0, "Ranger"},
                                           ArmouryChoice{60000, 3, 1, "Predator"},
                                           ArmouryChoice{0, 5, 0, "Vantage"}));

}  // namespace
