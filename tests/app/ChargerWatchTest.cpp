#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ChargerWatch.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

struct Approach {
    const char* name;
    // Speed towards the eye (units per second) of an animal 60 away, against
    // a still one 40 away.
    float closing;
    float startDistance;
    bool takenFirst;
};

class ChargerWatchTest : public EngineTest, public ::testing::WithParamInterface<Approach> {};

// Watched over a second of frames, a charger is taken before the nearer
// grazer; a walker, a leaver or a far charger is not.
TEST_P(ChargerWatchTest, TakesTheChargerBeforeTheNearestAnimal) {
    const Approach& a = GetParam();
    GameObject* grazer = engine().createObject("Grazer");
    grazer->transform().setPosition({0, 0, 40});
    GameObject* mover = engine().createObject("Mover");
    ChargerWatch watch;
    GameObject* picked = nullptr;
    for (int f = 0; f <= 60; ++f) {
        mover->transform().setPosition({0, 0, a.startDistance - a.closing * static_cast<float>(f) / 60.0f});
        picked = watch.pick({0, 0, 0}, {grazer, mover}, 1.0f / 60.0f);
    }
    EXPECT_EQ(picked, a.takenFirst ? mover : grazer);
    EXPECT_EQ(watch.threatening(*mover), a.takenFirst);
    EXPECT_FALSE(watch.threatening(*grazer));
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, ChargerWatchTest,
    ::testing::Values(Approach{"Charging", 7.0f, 60.0f, true}, Approach{"Walking", 1.5f, 60.0f, false},
                      Approach{"Fleeing", -8.0f, 60.0f, false}, Approach{"AtHand", 0.0f, 10.0f, true}),
    [](const ::testing::TestParamInfo<Approach>& info) { return std::string(info.param.name); });

// Of two calm animals the nearer is taken; one running off is passed over
// for a farther one standing still, until it stops.
using ChargerWatchChoice = EngineTest;

TEST_F(ChargerWatchChoice, ARunningAnimalIsPassedOverForOneStandingStill) {
    GameObject* runner = engine().createObject("Runner");
    GameObject* grazer = engine().createObject("Grazer");
    grazer->transform().setPosition({0, 0, 90});
    ChargerWatch watch;
    GameObject* picked = nullptr;
    for (int f = 0; f <= 60; ++f) {
        runner->transform().setPosition({8.0f * static_cast<float>(f) / 60.0f, 0, 50});
        picked = watch.pick({0, 0, 0}, {runner, grazer}, 1.0f / 60.0f);
    }
    EXPECT_TRUE(watch.running(*runner));
    EXPECT_EQ(picked, grazer);
    for (int f = 0; f <= 60; ++f) picked = watch.pick({0, 0, 0}, {runner, grazer}, 1.0f / 60.0f);
    EXPECT_FALSE(watch.running(*runner));
    EXPECT_EQ(picked, runner);
}

using ChargerWatchMemory = EngineTest;

TEST_F(ChargerWatchMemory, ForgetsAnimalsGoneFromView) {
    GameObject* a = engine().createObject("A");
    a->transform().setPosition({0, 0, 50});
    ChargerWatch watch;
    for (int f = 0; f < 30; ++f) {
        a->transform().setPosition({0, 0, 50.0f - 0.2f * static_cast<float>(f)});
        watch.pick({0, 0, 0}, {a}, 1.0f / 60.0f);
    }
    EXPECT_TRUE(watch.threatening(*a));
    EXPECT_EQ(watch.pick({0, 0, 0}, {}, 1.0f / 60.0f), nullptr);
    EXPECT_FALSE(watch.threatening(*a));
}

}  // namespace
