#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ChargerWatch.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

struct Approach {
    const char* name;
    // Speed towards the eye, units per second, from startDistance away.
    float closing;
    float startDistance;
    bool threat;
};

class ChargerWatchTest : public EngineTest, public ::testing::WithParamInterface<Approach> {};

// Watched over a second of frames: a charge or an animal at hand is a threat;
// a walker, a leaver or one standing off is not.
TEST_P(ChargerWatchTest, TellsAChargeFromAWalk) {
    const Approach& a = GetParam();
    GameObject* grazer = engine().createObject("Grazer");
    grazer->transform().setPosition({0, 0, 40});
    GameObject* mover = engine().createObject("Mover");
    ChargerWatch watch;
    for (int f = 0; f <= 60; ++f) {
        mover->transform().setPosition({0, 0, a.startDistance - a.closing * static_cast<float>(f) / 60.0f});
        watch.observe({0, 0, 0}, {grazer, mover}, 1.0f / 60.0f);
    }
    EXPECT_EQ(watch.threatening(*mover), a.threat);
    EXPECT_FALSE(watch.threatening(*grazer));
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, ChargerWatchTest,
    ::testing::Values(Approach{"Charging", 7.0f, 60.0f, true}, Approach{"Walking", 1.5f, 60.0f, false},
                      Approach{"Fleeing", -8.0f, 60.0f, false}, Approach{"AtHand", 0.0f, 10.0f, true}),
    [](const ::testing::TestParamInfo<Approach>& item) { return std::string(item.param.name); });

using ChargerWatchMemory = EngineTest;

TEST_F(ChargerWatchMemory, ForgetsAnimalsGoneFromView) {
    GameObject* a = engine().createObject("A");
    ChargerWatch watch;
    for (int f = 0; f < 30; ++f) {
        a->transform().setPosition({0, 0, 50.0f - 0.2f * static_cast<float>(f)});
        watch.observe({0, 0, 0}, {a}, 1.0f / 60.0f);
    }
    EXPECT_TRUE(watch.threatening(*a));
    watch.observe({0, 0, 0}, {}, 1.0f / 60.0f);
    EXPECT_FALSE(watch.threatening(*a));
}

}  // namespace
