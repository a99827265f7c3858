// The selection panel of the real menu: which levels and environments are
// usable, the environment flags, and the refresh on every return.
#include <gtest/gtest.h>

#include "MenuSceneTest.h"
#include "ads/AdmobAds.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "hunt/Game_Controller.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"
#include "scenes/GameServices.h"
#include "scenes/LevelTable.h"

using platform::GameObject;
using platform::Prefs;

namespace {

// Drives the level selection through the loaded menu scene and checks what it lets the player use.
// Tests set the stored keys, open the panel through Play or call its operations directly, then
// read button and toggle states, the keys, and the static flags of Game_Controller and
// LevelSelection. Two parameterised suites cover the stored unlock value and the environment
// choice. The ad tests add local ad networks to the same scene and follow the banner and the ad
// switches in the settings. The helper here counts an empty reference as not active.
bool active(const platform::ObjectRef& ref) { return ref && ref->activeInHierarchy(); }

// Reads the button's own interactable flag and not whether it is on screen, so it also works for
// levels whose mission is still closed. Positions count from 0, while the object names count from
// 1: position 0 is "Level1".
bool levelUsable(LevelSelection& s, int i) {
    return s.Levels[static_cast<std::size_t>(i)]->getComponent<platform::ui::Button>()->interactable();
}

bool toggleUsable(const platform::ObjectRef& o) {
    return o->getComponent<platform::ui::Toggle>()->interactable();
}

TEST_F(MenuSceneTest, FortyOneLevelButtonsInFourMissionsPassTheirPosition) {
    loadMenu();
    menu().OnPlayButtonClicked();
    LevelSelection& s = selection();
    ASSERT_EQ(s.Levels.size(), 41u);
    ASSERT_EQ(s.LevelsContainer.size(), 4u);
    // 40 is the last position, so the refresh by Start_ unlocks every button before the clicks
    // below. The key is written after the panel has opened, so without that call the panel would
    // still show the earlier state.
    Prefs::setInt(progress::keys::Unlocked, 40);
    s.Start_();
    for (int i : {0, 9, 10, 25, 40}) {
        s.Levels[static_cast<std::size_t>(i)]->getComponent<platform::ui::Button>()->click();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, i);
        // Other tests reach into a level button by child index 1, 3 and 4, which needs at least
        // five children.
        EXPECT_GE(s.Levels[static_cast<std::size_t>(i)]->transform().childCount(), 5u);
    }
    // The loop ends with position 40, so the animal name must come from the last row it picked.
    EXPECT_EQ(LevelSelection::AnimalName, std::string(animalKindName(LevelTable::row(40).kind)));
    EXPECT_TRUE(active(s.EnvirponmentPanel));
    EXPECT_TRUE(active(s.LevelsSelectionPanel));
}

TEST_F(MenuSceneTest, FirstLaunchOnlyLevelOneIsUsableAndBothLocksShow) {
    loadMenu();
    // Both flags start out true, so finding them false after Play proves that the refresh cleared
    // them.
    Game_Controller::Jungle = Game_Controller::Snow = true;
    ASSERT_TRUE(tap("PlayButton"));
    LevelSelection& s = selection();
    EXPECT_TRUE(levelUsable(s, 0));
    for (int i = 1; i < 41; ++i) EXPECT_FALSE(levelUsable(s, i)) << i;
    EXPECT_FALSE(Game_Controller::Jungle);
    EXPECT_FALSE(Game_Controller::Snow);
    EXPECT_TRUE(s.Chalange_mode->activeSelf());
    EXPECT_TRUE(s.snow_mode->activeSelf());
    EXPECT_FALSE(toggleUsable(s.jungleEnv));
    EXPECT_FALSE(toggleUsable(s.sonwenv));
    EXPECT_TRUE(usable("Mission2"));  // the mission buttons stay as placed
    // What the player sees: level 1 can be tapped once its mission is open,
    // level 2 shows its lock and cannot.
    ASSERT_TRUE(tap("Mission1"));
    EXPECT_TRUE(usable("Level1"));
    EXPECT_TRUE(shown("Level2"));
    EXPECT_FALSE(usable("Level2"));
    // Child 3 of a level button is its lock: it shows on level 2 and is hidden on level 1.
    EXPECT_TRUE(object("Level2")->transform().child(3).gameObject().activeInHierarchy());
    EXPECT_FALSE(object("Level1")->transform().child(3).gameObject().activeInHierarchy());
}

// One stored unlock value, the last position it makes usable, and what the key holds afterwards.
// With 41 stored, positions 0 to 40 are usable and the key is written back as 40.
struct UnlockCase {
    int stored;
    int usableUpTo;
    int storedAfter;
};

class UnlockedClamp : public MenuSceneTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockedClamp, UsableUpToTheStoredValueWhichIsClampedToTheLastButton) {
    const UnlockCase& c = GetParam();
    Prefs::setInt(progress::keys::Unlocked, c.stored);
    loadMenu();
    menu().OnPlayButtonClicked();
    LevelSelection& s = selection();
    for (int i = 0; i < 41; ++i) EXPECT_EQ(levelUsable(s, i), i <= c.usableUpTo) << "level position " << i;
    EXPECT_EQ(Prefs::getInt(progress::keys::Unlocked), c.storedAfter);
    // Only the key is clamped. The field keeps the value as it was read, so with 97 stored it
    // stays 97 while the key becomes 40.
    EXPECT_EQ(s.UnlockedLevels, c.stored);
}

// The rows take a value inside the range, the last position itself, the first value past it and
// one far beyond.
INSTANTIATE_TEST_SUITE_P(Stored, UnlockedClamp,
                         ::testing::Values(UnlockCase{3, 3, 3}, UnlockCase{40, 40, 40},
                                           UnlockCase{41, 40, 40}, UnlockCase{97, 40, 40}),
                         [](const auto& item) { return "Unlocked" + std::to_string(item.param.stored); });

TEST_F(MenuSceneTest, JungleUnlockMakesTheJungleUsableAndSetRightAfterTheRefresh) {
    // 10 in this key is enough to open the jungle. The snow depends on a key of its own, so its
    // lock stays.
    Prefs::setInt(progress::keys::temp, 10);
    loadMenu();
    menu().OnPlayButtonClicked();
    LevelSelection& s = selection();
    EXPECT_TRUE(Game_Controller::Jungle);
    EXPECT_TRUE(toggleUsable(s.jungleEnv));
    EXPECT_FALSE(s.Chalange_mode->activeSelf());
    EXPECT_FALSE(Game_Controller::Snow);
    EXPECT_TRUE(s.snow_mode->activeSelf());
}

TEST_F(MenuSceneTest, SnowUnlockMakesTheSnowUsableAndSet) {
    // The snow's counterpart of the jungle key; 15 is enough to open it and take its lock away.
    Prefs::setInt(progress::keys::temp1, 15);
    loadMenu();
    menu().OnPlayButtonClicked();
    EXPECT_TRUE(Game_Controller::Snow);
    EXPECT_TRUE(toggleUsable(selection().sonwenv));
    EXPECT_FALSE(selection().snow_mode->activeSelf());
}

// The argument for Environmen_Sel and the four flags expected after it. Choices 0 and 3 both set
// the snow and differ only in temp.
struct ChoiceCase {
    int a;
    bool snow, forest, jungle, temp;
};

class EnvironmentChoice : public MenuSceneTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(EnvironmentChoice, SetsTheFourFlagsTogether) {
    loadMenu();
    const ChoiceCase& c = GetParam();
    selection().Environmen_Sel(c.a);
    // The flags are static and outlive a single choice, so each row checks the ones that must be
    // off as well as the one that must be on.
    EXPECT_EQ(Game_Controller::Snow, c.snow);
    EXPECT_EQ(Game_Controller::Forest, c.forest);
    EXPECT_EQ(Game_Controller::Jungle, c.jungle);
    EXPECT_EQ(LevelSelection::temp, c.temp);
}

INSTANTIATE_TEST_SUITE_P(Choices, EnvironmentChoice,
                         ::testing::Values(ChoiceCase{0, true, false, false, false},
                                           ChoiceCase{1, false, true, false, false},
                                           ChoiceCase{2, false, false, true, true},
                                           ChoiceCase{3, true, false, false, true}),
                         [](const auto& item) { return "Choice" + std::to_string(item.param.a); });

TEST_F(MenuSceneTest, ChoicesOutsideTheTableChangeNothing) {
    loadMenu();
    // Choice 2 leaves a known state, with the jungle and temp on and the other two off. The values
    // tried next lie just below, just above and far above the range 0 to 3, and any effect they
    // had would disturb that state.
    selection().Environmen_Sel(2);
    for (int a : {-1, 4, 100}) {
        selection().Environmen_Sel(a);
        EXPECT_TRUE(Game_Controller::Jungle) << a;
        EXPECT_FALSE(Game_Controller::Snow || Game_Controller::Forest) << a;
        EXPECT_TRUE(LevelSelection::temp) << a;
    }
}

TEST_F(MenuSceneTest, JungleThenSnowWithdrawsTheJungleAndItsSelectionFlag) {
    loadMenu();
    selection().Environmen_Sel(2);
    // Going from 2 to 0 has to clear two flags as well as set one: the jungle and temp go off, the
    // snow comes on.
    selection().Environmen_Sel(0);
    EXPECT_FALSE(Game_Controller::Jungle);
    EXPECT_FALSE(LevelSelection::temp);
    EXPECT_TRUE(Game_Controller::Snow);
}

TEST_F(MenuSceneTest, BackToTheMissionsRefreshesFromTheKeysAndKeepsTheForest) {
    loadMenu();
    ASSERT_TRUE(tap("PlayButton"));
    ASSERT_TRUE(tap("Mission1"));
    ASSERT_TRUE(tap("Level1"));
    ASSERT_TRUE(tap("JungleChoice") == false);  // locked on a first launch
    // Called directly because the jungle button is locked here. Choice 2 followed by 1 leaves the
    // forest on and the jungle off, so a jungle flag found on later can only come from the
    // refresh.
    selection().Environmen_Sel(2);
    selection().Environmen_Sel(1);
    // Choice 1 has just cleared this flag; it is raised by hand so that the return has something
    // to reset.
    LevelSelection::temp = true;
    Prefs::setInt(progress::keys::temp, 10);
    // The keys change while the panel is already open, so only a fresh read on the way back can
    // pick them up. A stored 5 covers positions 0 to 5, which are Level1 to Level6, and Level7
    // stays locked.
    Prefs::setInt(progress::keys::Unlocked, 5);
    selection().EnvirponmentPanel->setActive(false);
    ASSERT_TRUE(tap("BackToMissions"));
    EXPECT_TRUE(Game_Controller::Jungle);  // recomputed from "temp"
    EXPECT_FALSE(LevelSelection::temp);
    EXPECT_TRUE(Game_Controller::Forest);
    EXPECT_TRUE(shown("MissionTitle"));
    EXPECT_FALSE(shown("LevelTitle"));
    EXPECT_TRUE(usable("BackMain"));
    ASSERT_TRUE(tap("Mission1"));
    EXPECT_TRUE(usable("Level6"));
    EXPECT_FALSE(usable("Level7"));
}

TEST_F(MenuSceneTest, StartIsUsableOnlyWithAPickedLevelAndAnOwnedRifleOnShow) {
    loadMenu();
    ASSERT_TRUE(tap("PlayButton"));
    LevelSelection& s = selection();
    // Straight to the armoury without a level: Start stays unusable.
    s.Select_Env();
    frames(1);
    EXPECT_FALSE(usable("StartButton"));
    s.GunSelectionPanel->setActive(false);
    s.LevelsSelectionPanel->setActive(true);
    ASSERT_TRUE(tap("Mission1"));
    ASSERT_TRUE(tap("Level1"));
    ASSERT_TRUE(tap("ForestChoice"));
    ASSERT_TRUE(tap("EnvironmentNext"));
    EXPECT_TRUE(usable("StartButton"));
    // Reaching the armoury also swaps the cameras: cam1 is the one in use when the menu loads,
    // cam2 takes over here.
    EXPECT_FALSE(active(menu().cam1));
    EXPECT_TRUE(active(menu().cam2));
    EXPECT_TRUE(active(s.GunsModels));
    // Without the owned mark (a locked rifle on show) it is not usable.
    object("Selectbtn")->setActive(false);
    // A frame has to run before the check, because Start picks up a change of the owned mark as
    // frames pass.
    frames(1);
    EXPECT_FALSE(usable("StartButton"));
    object("Selectbtn")->setActive(true);
    frames(1);
    // Hiding the panel makes it unusable at once.
    menu().Back();
    // No frame runs after Back, so the button must already have been switched off when the panel
    // was hidden.
    EXPECT_FALSE(s.Start_button->interactable());
}

TEST_F(MenuSceneTest, SnowLevelChoiceSetsTheJungleFlagEachTimeItShows) {
    loadMenu();
    ASSERT_TRUE(tap("PlayButton"));
    EXPECT_FALSE(Game_Controller::Jungle);
    ASSERT_TRUE(tap("Mission1"));
    ASSERT_TRUE(tap("Level1"));
    // Nothing has been chosen yet: picking the level, which brings up the environment choices, is
    // enough to raise the flag, even though the jungle is locked.
    EXPECT_TRUE(Game_Controller::Jungle);
    EXPECT_TRUE(usable("SnowLevelChoice"));
    ASSERT_TRUE(tap("SnowLevelChoice"));
    // The same result as choice 3 in the table above: snow and temp on, jungle withdrawn.
    EXPECT_TRUE(Game_Controller::Snow);
    EXPECT_TRUE(LevelSelection::temp);
    EXPECT_FALSE(Game_Controller::Jungle);
}

TEST_F(MenuSceneTest, MarksAndEffectsOfTheLevelButtonsOnlyEverGoOff) {
    loadMenu();
    menu().OnPlayButtonClicked();
    LevelSelection& s = selection();
    for (const platform::ObjectRef& b : s.Levels) {
        // Both children are switched on for every button, so that each operation below has
        // something to switch off.
        b->transform().child(1).gameObject().setActive(true);
        b->transform().child(4).gameObject().setActive(true);
    }
    // Picking a level clears child 4 on every button, the picked one included. Child 1 is cleared
    // separately by Select_Effect_off.
    s.SelectLevel(2);
    for (const platform::ObjectRef& b : s.Levels)
        EXPECT_FALSE(b->transform().child(4).gameObject().activeSelf());
    s.Select_Effect_off();
    for (const platform::ObjectRef& b : s.Levels)
        EXPECT_FALSE(b->transform().child(1).gameObject().activeSelf());
}

}  // namespace

namespace {

// The real ad component with its local networks on the engine's clock.
class LevelSelectionAdsTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        platform::ads::AdNetworkSettings settings;
        settings.clock = platform::ads::AdServer::Clock::Driven;
        settings.fillRate = 1.0;
        // Half a second is 30 frames at 60 a second, so the 60 frames the banner test waits leave
        // room for an answer.
        settings.latencySeconds = 0.5;
        // The settings go in before GameServices::build, so that the ad component is created with
        // them in place. The base SetUp has to come first because the build needs the engine.
        platform::ads::AdNetworks::configure(settings);
        GameServices::build(engine(), true);
    }
    void TearDown() override {
        MenuSceneTest::TearDown();
        // The network settings are static and would carry over into later tests if they were not
        // reset.
        platform::ads::AdNetworks::resetStatics();
    }
};

TEST_F(LevelSelectionAdsTest, TheBottomRightBannerShowsWhileTheLevelSelectionIsOpen) {
    loadMenu();
    frames(60);
    EXPECT_FALSE(engine().find("AdBannerBottomRight")) << "the main menu asks for no banner";
    // The second visit checks that the banner comes back after leaving the panel has removed it.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(tap("PlayButton")) << visit;
        frames(60);
        EXPECT_TRUE(engine().find("AdBannerBottomRight")) << visit;
        ASSERT_TRUE(tap("BackMain")) << visit;
        frames(2);
        EXPECT_FALSE(engine().find("AdBannerBottomRight")) << visit;
    }
    // One creation per visit: a lower count would mean a visit reused the old banner, a higher one
    // that a visit created it twice.
    EXPECT_EQ(platform::Log::count("Creating banner view"), 2u);
}

TEST_F(LevelSelectionAdsTest, TheSettingsSwitchAdsOffAndChooseConsent) {
    loadMenu();
    ASSERT_TRUE(tap("SettingsButton"));
    ASSERT_TRUE(usable("RemoveAdsSwitch"));
    ASSERT_TRUE(tap("RemoveAdsSwitch"));
    // The default of -1 tells a stored value from a missing key, which matters for the 0 expected
    // after the second tap.
    EXPECT_EQ(Prefs::getInt("RemoveAds", -1), 1);
    EXPECT_FALSE(AdmobAds::instance->CanShowAds());
    ASSERT_TRUE(tap("RemoveAdsSwitch"));
    EXPECT_EQ(Prefs::getInt("RemoveAds", -1), 0);
    EXPECT_TRUE(AdmobAds::instance->CanShowAds());

    // The key does not exist until the switch is first used. After that the taps store 1 and then
    // 2, so a player who has not chosen stays distinct from either answer.
    EXPECT_FALSE(Prefs::hasKey("UserConsent"));
    ASSERT_TRUE(tap("ConsentSwitch"));
    EXPECT_EQ(Prefs::getInt("UserConsent", -1), 1);
    ASSERT_TRUE(tap("ConsentSwitch"));
    EXPECT_EQ(Prefs::getInt("UserConsent", -1), 2);
}

}  // namespace

TEST_F(MenuSceneTest, WithoutAdsTheSettingsOfferNoAdSwitches) {
    loadMenu();
    ASSERT_TRUE(tap("SettingsButton"));
    EXPECT_TRUE(usable("SoundSwitch"));
    // This test does not build the ad services. object also finds hidden objects, so a null means
    // the switches were not created at all, not merely switched off.
    EXPECT_EQ(object("RemoveAdsSwitch"), nullptr);
    EXPECT_EQ(object("ConsentSwitch"), nullptr);
}
