// The main menu scene: its operations, the balance, the loading bar and the
// delayed Continue / New game, on the real "MainMenu" build.
#include <memory>

#include <gtest/gtest.h>

#include "MenuSceneTest.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::GameObject;
using platform::Prefs;

namespace {

// Checks the main menu on its real scene: what loading it resets, which panels each operation
// shows, and how the hunt is started. Each test loads the menu, calls the operations of
// MainMenuScript directly and reads the result from panel switches, the Prefs keys, GlobalScripts
// or the log. A table of panel states drives one suite and a table of delays the other. Because
// the current level lives both in a static and in a key, tests that change it look at the two
// together. The helper here counts an empty reference as not active.
bool active(const platform::ObjectRef& ref) { return ref && ref->activeInHierarchy(); }

TEST_F(MenuSceneTest, FirstLaunchShowsNoCoinsLevelZeroAndThePlacedMissionButtons) {
    // The level index and the time scale are set to wrong values on purpose, so the checks below
    // prove that loading the menu puts them back: 7 becomes 0 and a stopped clock runs at 1 again.
    GlobalScripts::CurrLevelIndex = 7;
    platform::Time::setTimeScale(0.0f);
    loadMenu(false);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(menu().coins->text(), "$ 0");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    for (const platform::ObjectRef* m : {&menu().mission2, &menu().mission3, &menu().mission4}) {
        EXPECT_TRUE((*m)->getComponent<platform::ui::Button>()->interactable());
    }
    EXPECT_TRUE(active(menu().MainMenuPanel));
    EXPECT_TRUE(active(menu().cam1));
    EXPECT_FALSE(active(menu().cam2));
}

TEST_F(MenuSceneTest, BalanceAndLevelComeFromTheStoreOnEveryArrival) {
    Prefs::setInt(progress::keys::Coins, 4250);
    Prefs::setInt(progress::keys::CurrentMission, 3);
    loadMenu();
    EXPECT_EQ(menu().coins->text(), "$ 4250");
    // The index is taken from the CurrentMission key on loading; with nothing stored it is 0, as
    // on a first launch.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
}

// Each row: an operation, what shows before it (exit panel, privacy
// sub-panel, Play) and after it, and whether it clicks.
struct Shown {
    // The own switches of five objects. The table fills them by position, so a change of order
    // here changes the meaning of every row.
    bool mainMenu, levelSelection, exitPanel, privacy, playButton;
};
struct PanelCase {
    const char* operation;
    // A pointer to the member function, which lets one test body run every operation in the table.
    void (MainMenuScript::*call)();
    Shown before, after;
    bool click;
};

class MenuPanels : public MenuSceneTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(MenuPanels, OperationSwitchesThePanelsAsListed) {
    loadMenu();
    const PanelCase& c = GetParam();
    MainMenuScript& m = menu();
    // The state before is set by hand, so a row does not depend on the operations that would
    // normally lead to it.
    m.MainMenuPanel->setActive(c.before.mainMenu);
    m.LevelSelection->setActive(c.before.levelSelection);
    m.ExitPanel->setActive(c.before.exitPanel);
    m.PrivacySubPanel->setActive(c.before.privacy);
    m.Playbtn->setActive(c.before.playButton);
    auto* click = engine().find("ButtonClickSound")->getComponent<platform::audio::AudioSource>();
    // Stopped first, so that a sound still playing from earlier cannot pass for the click of this
    // operation.
    click->stop();
    (m.*c.call)();
    // Own switches are compared, not visibility on screen. After OnPlayButtonClicked the Play
    // button still counts as on, although the main menu around it is off.
    EXPECT_EQ(m.MainMenuPanel->activeSelf(), c.after.mainMenu) << c.operation;
    EXPECT_EQ(m.LevelSelection->activeSelf(), c.after.levelSelection) << c.operation;
    EXPECT_EQ(m.ExitPanel->activeSelf(), c.after.exitPanel) << c.operation;
    EXPECT_EQ(m.PrivacySubPanel->activeSelf(), c.after.privacy) << c.operation;
    EXPECT_EQ(m.Playbtn->activeSelf(), c.after.playButton) << c.operation;
    EXPECT_EQ(click->isPlaying(), c.click) << c.operation;
}

// The plain menu: main panel and Play button on, everything else off. Rows use it as the state
// before or after.
constexpr Shown kMenu{true, false, false, false, true};

// OnPlayButtonClicked and SelectBtton end in the same state, but only the first clicks. Mission1
// opens the selection without hiding the main menu, and like SelectBtton and Back it stays silent.
INSTANTIATE_TEST_SUITE_P(
    Operations, MenuPanels,
    ::testing::Values(
        PanelCase{"OnPlayButtonClicked",
                  &MainMenuScript::OnPlayButtonClicked,
                  kMenu,
                  {false, true, false, false, true},
                  true},
        PanelCase{
            "SelectBtton", &MainMenuScript::SelectBtton, kMenu, {false, true, false, false, true}, false},
        PanelCase{"Back", &MainMenuScript::Back, {false, true, false, false, true}, kMenu, false},
        PanelCase{"OnOkay", &MainMenuScript::OnOkay, {false, false, false, false, true}, kMenu, true},
        PanelCase{
            "ChangePlayer", &MainMenuScript::ChangePlayer, kMenu, {false, false, false, false, true}, true},
        PanelCase{"Mission1", &MainMenuScript::Mission1, kMenu, {true, true, false, false, true}, false},
        PanelCase{"OnExit", &MainMenuScript::OnExit, kMenu, {true, false, true, false, true}, true},
        PanelCase{"OnClickNo", &MainMenuScript::OnClickNo, {true, false, true, false, true}, kMenu, true},
        PanelCase{"OnClickPrivacy",
                  &MainMenuScript::OnClickPrivacy,
                  kMenu,
                  {true, false, false, true, false},
                  true},
        PanelCase{
            "OnClickCross", &MainMenuScript::OnClickCross, {true, false, false, true, false}, kMenu, true}),
    [](const auto& item) { return std::string(item.param.operation); });

TEST_F(MenuSceneTest, BackingOutToTheMainMenuSwapsTheCamerasAndBackWorksThroughInstance) {
    loadMenu();
    menu().OnPlayButtonClicked();
    menu().OnBackToMain();
    // This is not the state after loading, where cam1 is on and cam2 is off; the main panel
    // returns but the cameras end up the other way round.
    EXPECT_FALSE(active(menu().cam1));
    EXPECT_TRUE(active(menu().cam2));
    EXPECT_TRUE(active(menu().MainMenuPanel));
    EXPECT_FALSE(active(menu().LevelSelection));
    // SelectBtton and Back act on the menu of the scene from any component.
    MainMenuScript other;
    // This component belongs to no scene and has no panels assigned, so the changes can only reach
    // the menu through the shared instance.
    other.SelectBtton();
    EXPECT_TRUE(active(menu().LevelSelection));
    other.Back();
    EXPECT_FALSE(active(menu().LevelSelection));
    EXPECT_TRUE(active(menu().MainMenuPanel));
    EXPECT_EQ(Prefs::getInt(progress::keys::Selection), 0);
}

TEST_F(MenuSceneTest, PagesOpenTheBuildsAddressesAndTheLeftRightButtonsLog) {
    loadMenu();
    menu().OnRateButtonClicked();
    menu().OnMoreButtonClicked();
    menu().openprivacypolicy();
    // Opening a page leaves a line in the log, and that line is what the test reads.
    EXPECT_TRUE(platform::Log::contains("shell: open https://example.com/vantage/store"));
    EXPECT_TRUE(platform::Log::contains("shell: open https://example.com/vantage/more-games"));
    EXPECT_TRUE(platform::Log::contains("shell: open https://example.com/vantage/privacy"));
    menu().ClickLeft();
    menu().ClickRight();
    EXPECT_TRUE(platform::Log::contains("left"));
    EXPECT_TRUE(platform::Log::contains("right"));
}

TEST_F(MenuSceneTest, ResetClearsTheLevelAndExitQuits) {
    Prefs::setInt(progress::keys::CurrentMission, 4);
    loadMenu();
    // Set after loading, because loading would replace it with the stored 4. Key and index now
    // differ, and OnReset must bring both to 0.
    GlobalScripts::CurrLevelIndex = 9;
    menu().OnReset();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    // With -1 as the default, a 0 here means the key was really written and not just missing.
    EXPECT_EQ(Prefs::getInt(progress::keys::CurrentMission, -1), 0);
    menu().OnClickYes();
    // The quit is given one frame to be handled; an engine that has finished and one that only
    // holds the request both pass.
    frames(1);
    EXPECT_TRUE(engine().finished() || engine().quitRequested());
}

// New game and Continue load build index 5 (the hunt) after their delays.
struct DelayCase {
    const char* name;
    bool newGame;
    // Engine time from the call until the hunt scene is active.
    float seconds;
};

class DelayedLoad : public MenuSceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedLoad, LoadsTheHuntAtBuildIndexFiveAfterItsDelay) {
    const DelayCase& c = GetParam();
    Prefs::setInt(progress::keys::CurrentMission, 6);
    loadMenu();
    GlobalScripts::CurrLevelIndex = 6;
    c.newGame ? menu().OnClickNewGame() : menu().OnClickContinue();
    EXPECT_TRUE(active(menu().loading));
    // Both the index and the key start at 6. New game clears the two at once, before the delay has
    // run, while Continue leaves them at 6.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.newGame ? 0 : 6);
    EXPECT_EQ(Prefs::getInt(progress::keys::CurrentMission), c.newGame ? 0 : 6);
    const double start = platform::Time::time();
    // 2000 frames are about 33 s at 60 a second, well past the longer delay of 15 s, so a load
    // that never comes ends the test here.
    ASSERT_TRUE(runUntilScene("Game_Play", 2000));
    EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 5);
    // The same margin of one and a half frames as in the launch tests, which a mix-up of the 10
    // and 15 second delays could not slip through.
    EXPECT_NEAR(platform::Time::time() - start, c.seconds, 1.5 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DelayedLoad,
                         ::testing::Values(DelayCase{"NewGame", true, 15.0f},
                                           DelayCase{"Continue", false, 10.0f}),
                         [](const auto& item) { return std::string(item.param.name); });

}  // namespace
