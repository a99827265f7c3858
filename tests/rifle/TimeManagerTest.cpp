/*
 * Checks how the manager slows time and lets it recover, and how it yields to other code that
 * writes the same global time scale. A request sets a low scale that climbs with real time up to a
 * ceiling. A scale at or next to zero counts as a hold that the slow motion outlasts, while
 * another value written from outside ends it.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "rifle/TimeManager.h"
#include "support/EngineTest.h"

using platform::Time;

class TimeManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager_ = engine().createObject("TimeManager")->addComponent<TimeManager>();
        frames(1);
    }
    TimeManager* manager_ = nullptr;
};

TEST_F(TimeManagerTest, SlowMotionEasesUpByRealTimeAndNeverPassesHalf) {
    manager_->DoSlowotion(0.01f, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0002f);
    frames(1);
    // A recovery length of 1 adds 1/60 per frame, so the first frame gives 0.01 + 0.0167 = 0.0267.
    // Another 60 frames would pass 1 without the ceiling.
    EXPECT_NEAR(Time::timeScale(), 0.01f + 1.0f / 60.0f, 1e-6f);
    frames(60);
    EXPECT_EQ(Time::timeScale(), TimeManager::kCeiling);
    // The fixed step stays where the request put it.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0002f);
}

TEST_F(TimeManagerTest, AnotherWriterEndsTheSlowMotion) {
    // With a length of 400 the scale hardly climbs by itself, so a value of 1 can only come from
    // the outside write.
    manager_->DoSlowotion(0.05f, 400.0f);
    frames(1);
    Time::setTimeScale(1.0f);
    frames(5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(manager_->slowMotion());
}

TEST_F(TimeManagerTest, AHoldSuspendsTheSlowMotionUntilItIsLifted) {
    struct Case {
        float hold;
        bool requestDuringHold;
    };
    for (const Case& c : {Case{0.0f, false}, Case{0.0000001f, false}, Case{0.0f, true}}) {
        Time::setTimeScale(1.0f);
        if (!c.requestDuringHold) manager_->DoSlowotion(0.01f, 400.0f);
        Time::setTimeScale(c.hold);
        if (c.requestDuringHold) manager_->DoSlowotion(0.01f, 400.0f);
        frames(30);
        EXPECT_EQ(Time::timeScale(), c.hold);
        Time::setTimeScale(1.0f);  // the level flow lifts the hold
        frames(1);
        // Writing 1 after a hold resumes the slow motion, whereas the same write without a hold
        // ends it. One frame of recovery adds only about 0.00004, well within the tolerance.
        EXPECT_NEAR(Time::timeScale(), 0.01f, 0.001f) << "hold " << c.hold;
        EXPECT_TRUE(manager_->slowMotion());
    }
}

TEST_F(TimeManagerTest, AZeroRecoveryLengthGoesStraightToTheCeiling) {
    manager_->DoSlowotion(0.01f, 0.0f);
    frames(1);
    EXPECT_EQ(Time::timeScale(), TimeManager::kCeiling);
}

// A scale of 0 is a pause owned by someone else and must survive, while 0.3 is slow motion and
// goes back to 1 with a fixed step of 0.02.
TEST_F(TimeManagerTest, RestoringNormalTimeLeavesAHoldAlone) {
    Time::setTimeScale(0.0f);
    TimeManager::restoreNormal();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::setTimeScale(0.3f);
    Time::setFixedDeltaTime(0.006f);
    TimeManager::restoreNormal();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}
