/*
 * Checks how game time, real time, physics steps, delayed calls and routines advance as frames
 * run. Each frame adds a set length to the real clock and that length times the time scale to the
 * game clock; physics steps and game-time waits follow the latter. The Time settings are reached
 * through static calls, so tests that need another frame length replace the engine first and set
 * scale and step afterwards. Expected counts come from frames times frame length, with a frame or
 * two of slack around each deadline.
 */
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/EngineTest.h"

using platform::Engine;
using platform::GameObject;
using platform::Time;

namespace {

// Records the delta time seen in each physics step, and can shorten the step length from inside
// the first one.
struct StepCounter : platform::ComponentOf<StepCounter> {
    int steps = 0;
    float shrinkTo = 0.0f;  // when set, the first step changes the fixed step length
    std::vector<float> seenDelta;
    void onPhysicsStep() override {
        ++steps;
        seenDelta.push_back(Time::deltaTime());
        if (shrinkTo > 0.0f && steps == 1) Time::setFixedDeltaTime(shrinkTo);
    }
};

// One row of the table: the clock settings, how many frames to run and how many physics steps must
// result. The name becomes part of the test's name, so it must be unique and alphanumeric.
struct StepCase {
    const char* name;
    float frameStep;
    float timeScale;
    float fixedStep;
    int frames;
    int expectedSteps;
};

class PhysicsStepsTest : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepsTest, StepsFollowGameTime) {
    const StepCase& c = GetParam();
    // The old engine is destroyed first; assignment alone would build the new one while the old
    // one is still alive.
    engine_.reset();
    engine_ = std::make_unique<Engine>(platform::EngineOptions{true, c.frameStep});
    auto* counter = engine().createObject("Counter")->addComponent<StepCounter>();
    Time::setTimeScale(c.timeScale);
    Time::setFixedDeltaTime(c.fixedStep);
    frames(c.frames);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    for (float d : counter->seenDelta)
        EXPECT_FLOAT_EQ(d, c.fixedStep) << "deltaTime inside a step is the fixed step";
}

// Steps are game time divided by step length. NormalSpeed: 60 frames of 1/60 s make 1 s, and 1 /
// 0.02 = 50. SlowMotion: 0.01 s / 0.0002 = 50. BriefingScale reaches only 0.000001 s, less than
// one step. The long frame counts as 1/3 s instead of 0.5 s, so 6 frames make 2 s and 100 steps.
// The last row has 0.1 s / 0.05 = 2.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsStepsTest,
                         ::testing::Values(StepCase{"NormalSpeed", 1.0f / 60, 1.0f, 0.02f, 60, 50},
                                           StepCase{"Stopped", 1.0f / 60, 0.0f, 0.02f, 600, 0},
                                           StepCase{"BriefingScale", 1.0f / 60, 0.0000001f, 0.02f, 600, 0},
                                           StepCase{"SlowMotionFollowsStep", 1.0f / 60, 0.01f, 0.0002f, 60,
                                                    50},
                                           StepCase{"LongFrameCappedToAThird", 0.5f, 1.0f, 0.02f, 6, 100},
                                           StepCase{"StepLongerThanFrame", 1.0f / 60, 1.0f, 0.05f, 6, 2}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(EngineTest, FixedStepChangedMidFrameAppliesToTheNextStep) {
    engine_.reset();
    engine_ = std::make_unique<Engine>(platform::EngineOptions{true, 0.05f});
    auto* counter = engine().createObject("Counter")->addComponent<StepCounter>();
    counter->shrinkTo = 0.01f;
    frames(1);  // 0.05 s: one step of 0.02, then three of 0.01
    // The step length is read anew for every step: 0.02 + 3 * 0.01 = 0.05. A count fixed at the
    // start of the frame would give only 2 steps.
    EXPECT_EQ(counter->steps, 4);
    EXPECT_NEAR(Time::time(), 0.05, 1e-6);
}

TEST(EngineClock, WindowedRunWithAFixedStepTakesTheFrameStepEveryFrame) {
    platform::EngineOptions options;
    options.headless = false;
    options.fixedStep = true;
    options.frameStep = 0.025f;
    Engine engine(options);
    for (int i = 0; i < 8; ++i) engine.runFrame();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.025f);
    // 8 frames of 0.025 s make 0.2 s, however long the frames really took.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2, 1e-6);
}

TEST_F(EngineTest, ClocksAdvanceByScaledAndUnscaledSteps) {
    Time::setTimeScale(0.5f);
    frames(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Time::frameCount(), 60u);
    // A negative scale is clamped to zero, so game time cannot run backwards.
    Time::setTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

struct Scheduler : platform::ComponentOf<Scheduler> {
    std::vector<std::string> log;
};

TEST_F(EngineTest, DelayedCallsCountGameSeconds) {
    auto* s = engine().createObject("S")->addComponent<Scheduler>();
    s->invoke("Late", 1.0f, [s] { s->log.push_back("late"); });
    s->invoke("Early", 0.5f, [s] { s->log.push_back("early"); });
    s->invoke("Cancelled", 0.2f, [s] { s->log.push_back("cancelled"); });
    s->cancelInvoke("Cancelled");
    EXPECT_TRUE(s->isInvoking("Late"));
    EXPECT_FALSE(s->isInvoking("Cancelled"));

    Time::setTimeScale(0.5f);  // slow motion: 1 s of game time takes 2 s
    // 118 frames at half speed are 118 / 120 = 0.983 s of game time: past Early and the cancelled
    // call's 0.2 s, but short of Late. Three more frames reach 1.008 s.
    frames(118);
    EXPECT_EQ(s->log, std::vector<std::string>{"early"});
    frames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(s->isInvoking("Late"));

    s->invoke("Frozen", 0.1f, [s] { s->log.push_back("frozen"); });
    Time::setTimeScale(0.0f);
    frames(600);
    EXPECT_EQ(s->log.size(), 2u) << "time scale 0 holds delayed calls";
}

TEST_F(EngineTest, DelayedCallsRunOnInactiveObjectsButDieWithTheComponent) {
    GameObject* o = engine().createObject("S");
    auto* s = o->addComponent<Scheduler>();
    int runs = 0;
    s->invoke("A", 0.1f, [&runs] { ++runs; });
    o->setActive(false);
    // 10 frames are 0.167 s, enough for the 0.1 s call even though the object is inactive.
    frames(10);
    EXPECT_EQ(runs, 1);
    s->invoke("B", 0.1f, [&runs] { ++runs; });
    engine().destroy(o);
    // 20 frames are 0.333 s, well past the second call's delay, so an unchanged count means it was
    // dropped with its owner.
    frames(20);
    EXPECT_EQ(runs, 1);
}

// Logs after each kind of wait in turn. A coroutine keeps a reference parameter as a reference, so
// the log must outlive the routine; the tests pass the log of the component that owns it.
platform::Routine countdown(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await platform::nextFrame();
    log.push_back("next-frame");
    co_await platform::wait(1.0);
    log.push_back("after-1s");
    co_await platform::waitRealtime(1.0);
    log.push_back("after-real-1s");
}

TEST_F(EngineTest, RoutinesWaitFramesAndGameSeconds) {
    auto* s = engine().createObject("S")->addComponent<Scheduler>();
    s->startRoutine(countdown(s->log), "Countdown");
    EXPECT_EQ(s->log, std::vector<std::string>{"begin"}) << "runs to its first wait at once";
    frames(1);
    EXPECT_EQ(s->log.back(), "next-frame");
    Time::setTimeScale(0.01f);
    frames(600);  // 10 s real = 0.1 s game
    EXPECT_EQ(s->log.back(), "next-frame");
    Time::setTimeScale(1.0f);
    // The wait already has 0.1 s from the slow stretch, and 61 frames add 1.017 s, which passes
    // its 1 s.
    frames(61);
    EXPECT_EQ(s->log.back(), "after-1s");
    Time::setTimeScale(0.0f);  // a real-time wait ignores the time scale
    frames(61);
    EXPECT_EQ(s->log.back(), "after-real-1s");
}

platform::Routine waitsGameSecond(std::vector<std::string>& log) {
    co_await platform::wait(0.5);
    log.push_back("after-0.5s");
}

// Never returns by itself; it ends only when it is stopped or its owner or engine goes away.
platform::Routine ticks(std::vector<std::string>& log) {
    for (;;) {
        co_await platform::nextFrame();
        log.push_back("tick");
    }
}

// Time scale 0 (pause, outcome panels) holds game-time waits; a frame wait
// still resumes every frame.
TEST_F(EngineTest, TimeScaleZeroHoldsGameTimeWaitsButNotFrameWaits) {
    auto* waiting = engine().createObject("Waiting")->addComponent<Scheduler>();
    auto* ticking = engine().createObject("Ticking")->addComponent<Scheduler>();
    Time::setTimeScale(0.0f);
    waiting->startRoutine(waitsGameSecond(waiting->log));
    ticking->startRoutine(ticks(ticking->log));
    frames(600);
    EXPECT_TRUE(waiting->log.empty());
    EXPECT_EQ(ticking->log.size(), 600u);
    Time::setTimeScale(1.0f);
    // 29 frames are 0.483 s, just short of the 0.5 s wait, and two more make 0.517 s. The 600
    // frozen frames must have added nothing.
    frames(29);
    EXPECT_TRUE(waiting->log.empty());
    frames(2);
    EXPECT_EQ(waiting->log, std::vector<std::string>{"after-0.5s"});
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrRemoved) {
    GameObject* a = engine().createObject("A");
    auto* sa = a->addComponent<Scheduler>();
    sa->startRoutine(countdown(sa->log));
    a->setActive(false);
    frames(5);
    // Deactivating ends a routine for good rather than pausing it, so activating the object again
    // does not continue the log.
    a->setActive(true);
    frames(5);
    EXPECT_EQ(sa->log, std::vector<std::string>{"begin"});

    GameObject* b = engine().createObject("B");
    auto* sb = b->addComponent<Scheduler>();
    sb->startRoutine(countdown(sb->log));
    frames(1);
    engine().destroy(b);
    // 200 frames are 3.3 s, longer than all of the routine's waits together, so a surviving
    // routine would have been resumed.
    frames(200);  // the frame is destroyed with its owner: sanitizers catch a resume
    EXPECT_FALSE(engine().find("B"));

    GameObject* c = engine().createObject("C");
    auto* sc = c->addComponent<Scheduler>();
    sc->startRoutine(countdown(sc->log), "Countdown");
    // Stopping goes by the name given to startRoutine(). The routine had already logged "begin",
    // because it runs to its first wait when started.
    sc->stopRoutine("Countdown");
    frames(5);
    EXPECT_EQ(sc->log, std::vector<std::string>{"begin"});
}

}  // namespace
