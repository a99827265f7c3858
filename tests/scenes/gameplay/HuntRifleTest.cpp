// The armoury's rifle in the hunt scene: the one shown and handled, and its
// cadence with the trigger held against the figure its card gives.
#include <vector>

#include <gtest/gtest.h>

#include "HuntSceneTest.h"
#include "frontend/Guns_Selection.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/RifleModel.h"

namespace {

class HuntRifle : public HuntSceneTest, public ::testing::WithParamInterface<int> {
protected:
    GunHanddle& handler() { return *engine().find("GunHanddle")->getComponent<GunHanddle>(); }
};

TEST_P(HuntRifle, TheArmourysRifleIsTheOneShownAndHandled) {
    const int n = GetParam();
    Guns_Selection::g_no = n;
    loadLevel(2);
    const std::vector<RifleTraits> rifles = defaultRifles();
    const auto& models = GamePlay_UI_Handler::instance->GunsModel;
    ASSERT_EQ(models.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(models[static_cast<std::size_t>(k)]->activeSelf(), k == n) << k;
    ASSERT_EQ(handler().Guns.size(), 1u);
    EXPECT_EQ(handler().CurrentGun->gameObject().name(), rifles[static_cast<std::size_t>(n)].name);
    EXPECT_EQ(Gun::instance.get(), handler().CurrentGun.get());
}

INSTANTIATE_TEST_SUITE_P(Rifles, HuntRifle, ::testing::Range(0, 6));

class HeldTrigger : public HuntRifle {};

// Shots into the sky with the trigger held come one shot interval apart
// (to a frame), the interval the card shows.
TEST_P(HeldTrigger, FiresAtTheCardsRate) {
    const int n = GetParam();
    Guns_Selection::g_no = n;
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    auto& hands = platform::input::InputSystem::current()->scripted();
    for (int i = 0; i < 20; ++i) {  // look up, clear of every animal
        hands.setAxis("Mouse Y", 20.0f);
        frames(1);
    }
    Gun* gun = handler().CurrentGun.get();
    hands.press("Fire1");
    std::vector<double> shots;
    float last = gun->timefire;
    for (int i = 0; i < 400 && shots.size() < 4; ++i) {
        frames(1);
        if (gun->timefire != last) {
            last = gun->timefire;
            shots.push_back(platform::Time::time());
        }
    }
    hands.release("Fire1");
    ASSERT_EQ(shots.size(), 4u);
    const float interval = shotInterval(defaultRifles()[static_cast<std::size_t>(n)]);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i] - shots[i - 1], interval, 2.5 / 60.0) << "shot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BoltAndSemiAuto, HeldTrigger, ::testing::Values(0, 2, 5));

}  // namespace
