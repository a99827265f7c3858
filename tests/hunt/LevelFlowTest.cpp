/*
 * Drives a hunt level from the briefing to its end and on to the next scene, through the handlers
 * that the panel buttons would call. The tests share a pattern: startHunt confirms the briefing,
 * kills or the countdown decide the level, and seconds() advances game time past the scheduled
 * step. They then read panels, preferences, log lines, the time scale and the ad request count.
 * Much of the state is static, such as GlobalScripts and DamageManager::KilledAnimal, so several
 * tests check what a reload keeps and what it clears.
 */
#include <string>

#include "HuntScene.h"
#include "ads/AdmobAds.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "hunt/Timer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"

using platform::Log;
using platform::Prefs;
using platform::Time;
using platform::audio::AudioListener;

namespace {

// One call per animal is enough: 200 damage is twice the hp of 100 in the scene config. A count
// beyond the list stops at its end.
void killAll(const std::vector<DamageManager*>& animals, std::size_t count) {
    for (std::size_t i = 0; i < count && i < animals.size(); ++i) animals[i]->ApplyDamage(200, {}, 25.0f, 0);
}

TEST_F(HuntTest, OpeningShowsTheSelectedRifleAndTheBriefingOverAStillWorld) {
    const int rifle = 3;
    // SelectedRifle points at the caller's int, so rifle has to stay alive while the scene reads
    // it.
    GamePlay_UI_Handler::SelectedRifle = &rifle;
    loadHunt(5);
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(ui().GunsModel[static_cast<std::size_t>(g)]->activeSelf(), g == rifle) << g;
        EXPECT_EQ(ui().DummyGuns[static_cast<std::size_t>(g)]->activeSelf(), g == rifle) << g;
    }
    EXPECT_TRUE(ui().ObjectivePanel->activeSelf());
    // The briefing slows time to a tiny scale instead of stopping it at 0, as the pause and the
    // end panels do.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0000001f);

    ui().OnObjectiveOk();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(ui().ObjectivePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(HuntTest, KillDisplayShowsKillsOverTheTarget) {
    // The two settings differ so that the text shows its source: 10 comes from kills, while 12
    // would mean targetCount.
    config.kills.assign(41, 10);
    config.targetCount.assign(40, 12);
    startHunt(7);
    frames(1);
    EXPECT_EQ(ui().HuntedAnimal->text(), "0/10");
    killAll(animals(), 3);
    frames(1);
    EXPECT_EQ(ui().HuntedAnimal->text(), "3/10");
}

// Hit rewards pay coins on every head or body hit and show for 2.5 s.
TEST_F(HuntTest, RewardsPayCoinsAndShowTheirTextsForTwoAndAHalfSeconds) {
    struct Case {
        void (GamePlay_UI_Handler::*reward)();
        const char* message;
        const char* amount;
        int coins;
    };
    for (const Case& c : {Case{&GamePlay_UI_Handler::HeadShotScore, "HEAD SHOT", "$100", 100},
                          Case{&GamePlay_UI_Handler::BodyShotScore, "BODY SHOT", "$50", 50}}) {
        // Loading anew for each case brings back hidden texts, and setting the balance afterwards
        // makes the sums independent: 30 + 100 = 130 and 30 + 50 = 80.
        startHunt(4);
        Prefs::setInt("Coins", 30);
        (ui().*c.reward)();
        EXPECT_EQ(Prefs::getInt("Coins"), 30 + c.coins);
        ASSERT_TRUE(ui().hitText->activeSelf());
        EXPECT_EQ(ui().hitText->getComponent<platform::ui::Text>()->text(), c.message);
        EXPECT_EQ(ui().ScoreText->getComponent<platform::ui::Text>()->text(), c.amount);
        // The checks at 2.4 s and 2.6 s bracket the 2.5 s for which the texts show.
        seconds(2.4f);
        EXPECT_TRUE(ui().ScoreText->activeSelf());
        seconds(0.2f);
        EXPECT_FALSE(ui().hitText->activeSelf());
        EXPECT_FALSE(ui().ScoreText->activeSelf());
    }
}

// A balance near the top of int stops there: the next reward neither
// overflows nor wraps into a negative balance.
TEST_F(HuntTest, RewardsSaturateTheBalanceAtItsLimit) {
    struct Case {
        void (GamePlay_UI_Handler::*reward)();
        int before;
        int after;
    };
    // The rows surround the limit of 2147483647. 2147483600 + 100 would pass it by 53 and is
    // clamped, a full balance stays full, 2147483597 + 50 and 2147483547 + 100 land on it exactly,
    // and 2147483546 + 100 ends one below, which shows that the clamp does not act early.
    const Case cases[] = {
        {&GamePlay_UI_Handler::HeadShotScore, 2147483600, 2147483647},
        {&GamePlay_UI_Handler::BodyShotScore, 2147483647, 2147483647},
        {&GamePlay_UI_Handler::BodyShotScore, 2147483597, 2147483647},
        {&GamePlay_UI_Handler::HeadShotScore, 2147483547, 2147483647},
        {&GamePlay_UI_Handler::HeadShotScore, 2147483546, 2147483646},
    };
    startHunt(4);
    for (const Case& c : cases) {
        Prefs::setInt("Coins", c.before);
        (ui().*c.reward)();
        EXPECT_EQ(Prefs::getInt("Coins"), c.after) << c.before;
    }
}

// Stored "Unlocked" before and after completing level. It goes up by one when the level played is
// not below it, so 9 of 9 gives 10, while level 3 with 7 unlocked leaves 7.
struct UnlockCase {
    int level;
    int unlockedBefore;
    int unlockedAfter;
    int tempAfter;
};

class UnlockTest : public HuntTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, CompletingALevelUnlocksOnlyTheNewestAndSetsTempAtTen) {
    const UnlockCase c = GetParam();
    Prefs::setInt("Unlocked", c.unlockedBefore);
    startHunt(c.level);
    // The default config asks for two kills on every level, so these complete it. The flags and
    // the ad request change within the last kill, whereas the panel and the unlock wait about 3 s
    // of game time.
    killAll(animals(), 2);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_EQ(adRequests(), 1);
    // 2.9 s and then 3.1 s bracket the 3 s delay.
    seconds(2.9f);
    EXPECT_FALSE(ui().successPanel->activeSelf());
    seconds(0.2f);

    EXPECT_TRUE(ui().successPanel->activeSelf());
    EXPECT_FALSE(ui().gameplaybanners->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Prefs::getInt("Unlocked"), c.unlockedAfter);
    EXPECT_EQ(Prefs::getInt("temp"), c.tempAfter);
    // The kill's interstitial request reaches the ad component first.
    std::vector<std::string> expected = {"Loading the interstitial ad.", "Interstitial ad is not ready yet.",
                                         "Interstitial ad not ready at the moment! Please try again later!",
                                         "level number in TEMP>>>>>" + std::to_string(c.unlockedAfter)};
    if (c.tempAfter == 10) expected.push_back("value set>>10");
    std::vector<std::string> logged = Log::lines();
    logged.erase(logged.begin());  // the briefing's line
    // Comparing the whole log also catches an extra line or a changed order, which counting single
    // lines would miss.
    EXPECT_EQ(logged, expected);
    // Written through to the file at once.
    auto reopened = platform::prefs::PreferenceStore::open(dir.path() / "prefs.db");
    // A second store opened on the same file sees what has reached the disk, so a value held only
    // in the first store's memory would fail here.
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("Unlocked"), c.unlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{9, 9, 10, 10},  // first completion of level 9
                                           UnlockCase{3, 7, 7, 0},    // replaying an earlier level
                                           UnlockCase{5, 5, 6, 0}));  // the newest level

// Each kill past the target schedules its own completion; the second one
// finds the level already unlocked and only shows the panel again.
TEST_F(HuntTest, ASecondKillAfterTheTargetSchedulesASecondCompletion) {
    // The first completion is due at 3 s and the second, from the kill at 1 s, at 4 s. At 3.1 s
    // the first has run and set the time scale to 0, which leaves the second about 0.9 s short. It
    // is still pending then, and the last second at scale 1 lets it run.
    Prefs::setInt("Unlocked", 4);
    startHunt(4);
    const std::vector<DamageManager*> all = animals();
    killAll(all, 2);
    seconds(1.0f);
    all[2]->ApplyDamage(200, {}, 25.0f, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 3);
    EXPECT_EQ(adRequests(), 2);
    seconds(2.1f);
    EXPECT_EQ(Log::count("level number in TEMP>>>>>5"), 1u);
    EXPECT_TRUE(ui().isInvoking("Wait"));

    // Game time stands still behind the panel until a button restores it.
    seconds(5.0f);
    EXPECT_EQ(Log::count("level number in TEMP>>>>>5"), 1u);
    Time::setTimeScale(1.0f);
    seconds(1.0f);
    EXPECT_EQ(Log::count("level number in TEMP>>>>>5"), 2u);
    // The second completion finds level 4 below the stored 5, so the value does not rise to 6.
    EXPECT_EQ(Prefs::getInt("Unlocked"), 5);
    EXPECT_TRUE(ui().successPanel->activeSelf());
}

TEST_F(HuntTest, FailureFreezesTheWorldAndShowsTheFailedPanel) {
    startHunt(8);
    ui().Level_Failed();
    EXPECT_TRUE(ui().failedPanel->activeSelf());
    EXPECT_FALSE(ui().gameplaybanners->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(adRequests(), 1);
    // Calling Level_Failed directly leaves both flags as the briefing's OK set them. When the
    // countdown runs out, timeOver is set as well.
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
}

TEST_F(HuntTest, PauseAndResume) {
    startHunt(8);
    ui().OnTapPause();
    EXPECT_TRUE(ui().pausedPanel->activeSelf());
    EXPECT_FALSE(ui().gameplaybanners->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(adRequests(), 1);
    ui().OnTapResume();
    EXPECT_FALSE(ui().pausedPanel->activeSelf());
    EXPECT_TRUE(ui().gameplaybanners->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Resuming adds no request; the one counted belongs to the pause.
    EXPECT_EQ(adRequests(), 1);
}

// Restart from the pause, failure or success panel hides the panel behind
// the loading bar, which fills in 4 s; 0.5 s later the scene is loaded again.
enum class Outcome { Pause, Failure, Success };

class RestartTest : public HuntTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RestartTest, RestartShowsTheLoadingBarAndReloadsAboutFourAndAHalfSecondsLater) {
    startHunt(6);
    platform::ObjectRef panel;
    switch (GetParam()) {
        case Outcome::Pause:
            // A kill before the pause makes the later check for a KilledAnimal of 0 meaningful.
            killAll(animals(), 1);
            ui().OnTapPause();
            panel = ui().pausedPanel;
            break;
        case Outcome::Failure:  // the countdown runs out
            // At 60 frames a second, 0.05 s is used up in about three frames, and 0.1 s runs about
            // six.
            timer().time = 0.05f;
            seconds(0.1f);
            panel = ui().failedPanel;
            break;
        case Outcome::Success:
            killAll(animals(), 2);
            seconds(3.1f);
            panel = ui().successPanel;
            break;
    }
    ASSERT_TRUE(panel->activeSelf());
    // The reference turns empty when the old scene's controller is destroyed, which is how the
    // loop below recognises the reload.
    const platform::ObjectRef oldController = ui().gameObject().ref();
    ui().OnTapRestart();
    EXPECT_FALSE(ui().pausedPanel->activeSelf());
    EXPECT_FALSE(ui().failedPanel->activeSelf());
    EXPECT_FALSE(ui().successPanel->activeSelf());
    EXPECT_TRUE(ui().loadingPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    // Reaching the panel made the first request and the restart makes the second.
    EXPECT_EQ(adRequests(), 2);

    int framesRun = 0;
    float scaleBeforeReload = 0.0f;
    // The bound of 1000 frames, nearly 17 s, ends the loop if no reload comes; the elapsed time
    // then fails the check.
    while (oldController && framesRun < 1000) {
        // Sampled before the frame because the reloaded scene's briefing slows time again, so a
        // reading after the loop would not show the scale at which the bar ran.
        scaleBeforeReload = Time::timeScale();
        frames(1);
        ++framesRun;
    }
    const float elapsed = static_cast<float>(framesRun) / 60.0f;
    // 4 s of filling plus 0.5 s make 270 frames; the tolerance allows three frames either way.
    EXPECT_NEAR(elapsed, 4.5f, 0.05f);
    EXPECT_EQ(scaleBeforeReload, 1.0f);
    ASSERT_NE(GamePlay_UI_Handler::instance.get(), nullptr);
    EXPECT_FALSE(ui().loadingPanel->activeSelf());
    EXPECT_TRUE(ui().ObjectivePanel->activeSelf());
    EXPECT_EQ(engine().scenes().activeSceneName(), "Game_Play");
}

// Supplies the readable suffix of the test name; the return after the switch serves values outside
// the enumerators.
std::string outcomeName(const ::testing::TestParamInfo<Outcome>& info) {
    switch (info.param) {
        case Outcome::Pause:
            return "Pause";
        case Outcome::Failure:
            return "Failure";
        case Outcome::Success:
            return "Success";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Panels, RestartTest,
                         ::testing::Values(Outcome::Pause, Outcome::Failure, Outcome::Success), outcomeName);

// A level lost on time leaves timeOver set, and it survives the reload; the
// next briefing's OK clears it, so the countdown of the new run counts.
TEST_F(HuntTest, TheBriefingOkAfterATimeOutStartsTheCountdownAgain) {
    startHunt(6);
    timer().time = 0.05f;
    seconds(0.1f);
    ASSERT_TRUE(GlobalScripts::timeOver);
    ASSERT_TRUE(ui().failedPanel->activeSelf());
    ui().OnTapRestart();
    // 4.6 s passes the reload at about 4.5 s, and the new briefing then holds the world nearly
    // still.
    seconds(4.6f);
    ASSERT_TRUE(ui().ObjectivePanel->activeSelf()) << "the level was loaded again";
    EXPECT_TRUE(GlobalScripts::timeOver);

    ui().OnObjectiveOk();
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    seconds(1.0f);
    // The config gives 120 s, so one second of play leaves about 119, shown as 1:59. A timeOver
    // still set would have kept the countdown from moving.
    EXPECT_NEAR(timer().time, 119.0f, 0.05f);
    EXPECT_EQ(timer().timerText->text(), "1:59");
}

TEST_F(HuntTest, RestartFromTheSuccessPanelReloadsAtOnce) {
    startHunt(6);
    killAll(animals(), 2);
    seconds(3.1f);
    const platform::ObjectRef oldController = ui().gameObject().ref();
    // Completing the level has already made a request, so the check compares with this count
    // instead of 0. Unlike OnTapRestart, this restart asks for no interstitial and shows no delay:
    // one frame replaces the scene.
    const int requests = adRequests();
    ui().OnTapRestart_Success();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_FALSE(oldController);
    EXPECT_EQ(adRequests(), requests);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 6);
}

// What OnTapNext leads to from level. With "Unlocked" at 12, completing level 40 or 39 raises it
// by one to 13, not to the level's own number, and level 5 leaves it at 12.
struct NextCase {
    int level;
    const char* scene;
    int levelAfter;
    const char* logLine;  // with "Unlocked" after the completion
};

class NextTest : public HuntTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, NextPlaysTheFollowingLevelOrReturnsToTheMenuAfterTheLast) {
    const NextCase c = GetParam();
    Prefs::setInt("Unlocked", 12);
    startHunt(c.level);
    killAll(animals(), 2);
    seconds(3.1f);
    ASSERT_TRUE(ui().successPanel->activeSelf());
    ui().OnTapNext();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Read before the next frame, because a newly loaded level's briefing writes a log line of its
    // own and this one would no longer be the last.
    EXPECT_EQ(Log::lines().back(), c.logLine);
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), c.scene);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.levelAfter);
}

// Level 40 is the last: its index stays and the menu loads. Level 39 still has a successor, so
// together they pin the boundary.
INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{40, "MainMenu", 40, "Unlock Levevels NO Main End13"},
                                           NextCase{39, "Game_Play", 40, "Unlock Levevels NO Main End13"},
                                           NextCase{5, "Game_Play", 6, "Unlock Levevels NO Main End12"}));

TEST_F(HuntTest, HomeReturnsToTheMenuWithAnInterstitial) {
    startHunt(12);
    killAll(animals(), 1);
    ui().OnTapPause();
    ui().OnTapHome();
    // The pause accounts for one request and going home for the other.
    EXPECT_EQ(adRequests(), 2);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(GamePlay_UI_Handler::instance.get(), nullptr);
}

TEST_F(HuntTest, WithoutAnAdComponentTheRequestsAreSkipped) {
    // Destroying takes effect at the end of a frame, so this comes before startHunt, whose frames
    // complete it. The assertion below confirms that the component is gone before the pause, the
    // restart and the kills reach their ad requests.
    engine().destroy(&AdmobAds::instance->gameObject());
    startHunt(2);
    ASSERT_EQ(AdmobAds::instance.get(), nullptr);
    ui().OnTapPause();
    ui().OnTapRestart();
    killAll(animals(), 2);
    EXPECT_TRUE(ui().loadingPanel->activeSelf());
    EXPECT_EQ(adRequests(), 0);
}

}  // namespace

namespace {

// A scene without a loading bar still reloads, 0.5 s after the restart.
TEST_F(HuntTest, RestartWithoutALoadingBarStillReloads) {
    startHunt(6);
    // Without the bar the 4 s of filling drop out and just the final 0.5 s remains. The checks at
    // 0.45 s and 0.55 s bracket it.
    ui().loadingimage = nullptr;
    const platform::ObjectRef oldController = ui().gameObject().ref();
    ui().OnTapRestart();
    seconds(0.45f);
    EXPECT_TRUE(oldController);
    seconds(0.1f);
    EXPECT_FALSE(oldController);
}

}  // namespace
