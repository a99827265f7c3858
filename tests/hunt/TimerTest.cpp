/*
 * Steps the hunt countdown frame by frame to check how the label formats and colours the remaining
 * time, when the clock starts, what stops it, and that running out fails the level a single time.
 * Tests either load a hunt and leave the briefing open or start it fully. Where a certain moment
 * matters they overwrite the timer's time, then advance frames and read the label, the panels and
 * the time scale.
 */
#include "HuntScene.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Timer.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct DisplayCase {
    float time;
    const char* text;
    bool red;
};

class CountdownDisplayTest : public HuntTest, public ::testing::WithParamInterface<DisplayCase> {};

// The label shows the time from before the frame's step; seconds are rounded
// and not padded.
TEST_P(CountdownDisplayTest, ShowsMinutesAndUnpaddedSeconds) {
    const DisplayCase c = GetParam();
    startHunt(3);
    timer().time = c.time;
    frames(1);
    EXPECT_EQ(timer().timerText->text(), c.text);
    EXPECT_EQ(timer().timerText->color == kRed, c.red);
    EXPECT_FLOAT_EQ(timer().time, c.time - 1.0f / 60.0f);
}

// 125 s is 2 minutes and 5 seconds, hence 2:5. In 59.6 the seconds round up to 60 without carrying
// into the minutes, hence 0:60. For the colour, 10.01 - 1/60 is about 9.993 and red, while 10.02 -
// 1/60 is about 10.003 and not.
INSTANTIATE_TEST_SUITE_P(Times, CountdownDisplayTest,
                         ::testing::Values(DisplayCase{125.0f, "2:5", false},
                                           DisplayCase{65.4f, "1:5", false}, DisplayCase{9.6f, "0:10", true},
                                           // Red below 10 s, after the frame's step: just
                                           // either side of it.
                                           DisplayCase{10.01f, "0:10", true},
                                           DisplayCase{10.02f, "0:10", false},
                                           DisplayCase{600.0f, "10:0", false},
                                           DisplayCase{59.6f, "0:60", false}));

TEST_F(HuntTest, CreationSetsTheDefaultAndSlowsTime) {
    config.timeCount.clear();  // the set-up then leaves the default
    loadHunt(3);
    EXPECT_EQ(timer().time, 300.0f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0000001f);
}

TEST_F(HuntTest, CountdownIsIdleUntilTheBriefingIsConfirmed) {
    loadHunt(3);
    frames(30);
    EXPECT_EQ(timer().timerText->text(), "");
    EXPECT_EQ(timer().time, 120.0f);
}

TEST_F(HuntTest, PauseFreezesTheCountdown) {
    startHunt(3);
    frames(10);
    ui().OnTapPause();
    // The values to compare are taken one frame after the pause, so a step in the pausing frame
    // itself would not count as a change.
    frames(1);
    const std::string shown = timer().timerText->text();
    const float left = timer().time;
    frames(120);
    EXPECT_EQ(timer().timerText->text(), shown);
    EXPECT_EQ(timer().time, left);
    ui().OnTapResume();
    frames(1);
    EXPECT_LT(timer().time, left);
}

TEST_F(HuntTest, SuccessFreezesTheDisplay) {
    startHunt(3);
    timer().time = 75.0f;
    frames(1);
    for (DamageManager* a : animals()) a->ApplyDamage(200, {}, 5.0f, 0);
    frames(1);
    const float left = timer().time;
    const std::string shown = timer().timerText->text();
    // The one or two frames run so far take at most 2/60 s off 75, and 14.97 s still rounds to 15.
    EXPECT_EQ(shown, "1:15");
    seconds(2.0f);
    EXPECT_EQ(timer().time, left);
    EXPECT_EQ(timer().timerText->text(), shown);
}

TEST_F(HuntTest, ZeroFailsTheLevelOnce) {
    startHunt(3);
    // 0.05 s is three steps of 1/60 s, so the time runs out within the three frames that follow.
    timer().time = 0.05f;
    frames(3);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(timer().Timeup->activeSelf());
    EXPECT_TRUE(ui().failedPanel->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    // The number of ad requests shows how often the failure ran: it must be 1 here and still 1
    // after 30 more frames at normal speed.
    EXPECT_EQ(adRequests(), 1);
    // Resuming time does not fail the level again.
    platform::Time::setTimeScale(1.0f);
    frames(30);
    EXPECT_EQ(adRequests(), 1);
}

}  // namespace
