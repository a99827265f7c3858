#include <algorithm>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"

using platform::Time;

namespace {

struct Clocks : platform::ComponentOf<Clocks> {
    int frames = 0;
    int steps = 0;
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++steps; }
};

// Every way the loop can end runs the quit hooks exactly once: a quit asked
// for (the window closed, an Exit button, the autoplay's end) and a loop
// stopped from outside (a frame limit).
TEST_F(EngineTest, QuitHooksRunOnceHoweverTheApplicationEnds) {
    struct Way {
        const char* name;
        void (*end)(platform::Engine&);
    };
    const Way ways[] = {
        {"quit asked for",
         [](platform::Engine& e) {
             e.quit();
             e.run();
         }},
        {"frame limit",
         [](platform::Engine& e) {
             e.run(3);
             e.endApplication();
         }},
        {"quit asked for, then the caller ends",
         [](platform::Engine& e) {
             e.quit();
             e.run();
             e.endApplication();
         }},
    };
    std::vector<std::string> journal;
    for (const Way& way : ways) {
        engine_.reset();
        journal.clear();
        engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{});
        engine().createObject("A")->addComponent<Recorder>(&journal, "a");
        frames(1);
        way.end(engine());
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:quit"), 1) << way.name;
        EXPECT_TRUE(engine().finished()) << way.name;
    }
    engine_.reset();
}

// An overlay from outside the game holds it: no game time, no physics, no
// unscaled step; real time and the frame hooks go on; released, the game
// goes on from where it stood.
TEST_F(EngineTest, AHeldGameStandsStillWhileRealTimeGoesOn) {
    auto* clocks = engine().createObject("Clocks")->addComponent<Clocks>();
    frames(30);
    const double gameTime = Time::time();
    const int steps = clocks->steps;
    engine().holdGame(true);
    frames(120);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(clocks->steps, steps);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 150.0 / 60.0, 1e-6);
    EXPECT_EQ(clocks->frames, 150);
    engine().holdGame(false);
    frames(30);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-6);
}

}  // namespace
