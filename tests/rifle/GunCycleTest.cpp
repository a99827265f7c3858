#include <vector>

#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"

namespace {
struct Shot {
    double time;
    int clipAfter;
};
}  // namespace

class GunCycleTest : public RifleWorld {
protected:
    // Holds the fire control and records every shot until the rifle first
    // asks for a reload (or maxFrames pass).
    std::vector<Shot> holdFireUntilReload(int maxFrames) {
        std::vector<Shot> shots;
        input().press("Fire1");
        float lastShot = gun().timefire;
        for (int i = 0; i < maxFrames && gun().gunState < 3; ++i) {
            engine().runFrame();
            if (gun().timefire != lastShot) {
                lastShot = gun().timefire;
                shots.push_back({platform::Time::time(), gun().Clip});
            }
        }
        return shots;
    }
};

TEST_F(GunCycleTest, HoldingFireOnABoltActionFiresOncePerCycleAndThirtyOneTimesBeforeTheReload) {
    buildSingleRifleRig();
    const std::vector<Shot> shots = holdFireUntilReload(60 * 90);

    ASSERT_EQ(shots.size(), 31u);
    EXPECT_EQ(gun().gunState, 3);
    // The first shot waits for the fire rate from time 0.
    EXPECT_GT(shots[0].time, 0.2);
    EXPECT_LT(shots[0].time, 0.2 + 2.0 / 60.0);
    // Every later shot waits for the cooldown and 90 % of the bolt clip.
    const double cycle = gun().CooldownTime + 0.9 * RifleTraits{}.boltSeconds;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i].time - shots[i - 1].time;
        EXPECT_GE(gap, cycle) << "shot " << i;
        EXPECT_LT(gap, cycle + 4.0 / 60.0) << "shot " << i;
    }
    // The magazine is drawn on at the bolt, not at the shot: each shot still
    // sees the count its bolt left, and the last one fires the chambered round.
    for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i].clipAfter, 30 - static_cast<int>(i));
    EXPECT_EQ(gun().AmmoIn, 0);

    // The reload fills the magazine and the bolt chambers a round from it.
    input().release("Fire1");
    ASSERT_TRUE(stepUntil([&] { return gun().gunState == 0 && gun().AmmoIn == 1; }, 60 * 5));
    EXPECT_EQ(gun().Clip, 29);
}

TEST_F(GunCycleTest, TheMagazineDropsWhenTheBoltStarts) {
    buildSingleRifleRig();
    frames(15);
    gun().Shoot();
    EXPECT_EQ(gun().gunState, 1);
    EXPECT_EQ(gun().AmmoIn, 0);
    EXPECT_EQ(gun().Clip, 30);
    ASSERT_TRUE(stepUntil([&] { return gun().gunState == 2; }, 120));
    EXPECT_EQ(gun().Clip, 29);
    EXPECT_EQ(gun().AmmoIn, 0);
    ASSERT_TRUE(stepUntil([&] { return gun().gunState == 0; }, 120));
    EXPECT_EQ(gun().AmmoIn, 1);
}

TEST_F(GunCycleTest, ReloadIsIgnoredMidCycleAndDiscardsTheRoundsWhenReady) {
    buildSingleRifleRig();
    frames(15);
    gun().Shoot();
    for (int state : {1, 2}) {
        ASSERT_TRUE(stepUntil([&] { return gun().gunState == state; }, 120));
        const int clip = gun().Clip;
        const int ammo = gun().AmmoIn;
        gun().Reload();
        EXPECT_EQ(gun().gunState, state);
        EXPECT_EQ(gun().Clip, clip);
        EXPECT_EQ(gun().AmmoIn, ammo);
    }
    ASSERT_TRUE(stepUntil([&] { return gun().gunState == 0; }, 120));
    gun().Reload();
    EXPECT_EQ(gun().gunState, 3);
    EXPECT_EQ(gun().Clip, 0);
    EXPECT_EQ(gun().AmmoIn, 0);
}

TEST_F(GunCycleTest, AnEmptyPackWithoutInfiniteAmmoLeavesTheRifleUnableToFire) {
    buildSingleRifleRig();
    frames(2);
    gun().InfinityAmmo = false;
    gun().AmmoPack = 0;
    gun().Reload();
    // Ready and reload request alternate: neither finds a cartridge.
    const float before = gun().timefire;
    input().press("Fire1");
    frames(60);
    EXPECT_EQ(gun().timefire, before);
    EXPECT_EQ(gun().Clip, 0);
    EXPECT_LE(gun().gunState, 3);
}

TEST_F(GunCycleTest, AReloadDrawsOnThePackWithoutInfiniteAmmo) {
    buildSingleRifleRig();
    frames(2);
    gun().InfinityAmmo = false;
    gun().AmmoPack = 12;
    gun().Reload();
    ASSERT_TRUE(stepUntil([&] { return gun().gunState == 0 && gun().Clip > 0; }, 60 * 4));
    EXPECT_EQ(gun().Clip, 12);
    EXPECT_EQ(gun().AmmoPack, 0);
}
