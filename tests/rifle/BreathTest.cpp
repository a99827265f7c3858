// Holding the breath through the scope: steady for four seconds of air, then
// winded (a wide, quick sway) until the air is back, three seconds from empty.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"

using platform::input::Key;

namespace {

class BreathTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        buildSingleRifleRig();
        frames(2);
    }
    FirstPersonLook& look() { return *rig_.look; }
    // Seconds of frames at the fixed 1/60 s step; the largest sway of the
    // view (degrees off its own aim, either axis) seen meanwhile.
    float play(float seconds) {
        float sway = 0.0f;
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) {
            frames(1);
            glm::vec3 e = rig_.mainCamera->transform().localEulerAngles();
            for (int k = 0; k < 3; ++k) e[k] = e[k] > 180.0f ? e[k] - 360.0f : e[k];
            sway = std::max({sway, std::abs(e.x), std::abs(e.y)});
        }
        return sway;
    }
};

TEST_F(BreathTest, AHeldBreathLastsFourSecondsThenTheAimShakesUntilTheAirIsBack) {
    gun().Zoom();
    play(1.0f);
    input().pressKey(Key::LeftShift);
    frames(1);  // the key reaches the rig
    struct Checkpoint {
        float at;  // seconds since the hold began
        float air;
        bool winded;
    };
    const std::vector<Checkpoint> checkpoints = {
        {1.0f, 0.75f, false}, {3.9f, 0.025f, false}, {4.1f, 0.033f, true},
        {6.9f, 0.967f, true}, {7.1f, 0.975f, false},  // full at 7 s, and the held key holds again
    };
    float now = 0.0f;
    for (const Checkpoint& c : checkpoints) {
        play(c.at - now);
        now = c.at;
        EXPECT_NEAR(look().air(), c.air, 0.02f) << "at " << c.at << " s";
        EXPECT_EQ(look().winded(), c.winded) << "at " << c.at << " s";
    }
}

TEST_F(BreathTest, TheAimIsSteadyWhileHeldSwaysWhenBreathingAndShakesWhenWinded) {
    gun().Zoom();
    const float breathing = play(3.0f);
    input().pressKey(Key::LeftShift);
    play(1.0f);  // the breath eases out
    EXPECT_EQ(look().breath, 0.0f);
    const float held = play(2.0f);
    play(2.5f);  // the air runs out at 4 s and the breath swells for 1.25 s
    ASSERT_TRUE(look().winded());
    EXPECT_EQ(look().breath, 2.5f);
    const float winded = play(1.5f);
    EXPECT_LT(held, 0.001f);
    EXPECT_GT(breathing, 0.15f);
    EXPECT_LT(breathing, 0.36f);
    EXPECT_GT(winded, 2.0f * breathing);
}

TEST_F(BreathTest, LettingGoEarlyRefillsAtAThirdASecond) {
    gun().Zoom();
    input().pressKey(Key::LeftShift);
    play(2.0f);
    EXPECT_NEAR(look().air(), 0.5f, 0.02f);
    input().releaseKey(Key::LeftShift);
    play(1.0f);
    EXPECT_NEAR(look().air(), 0.83f, 0.02f);
    EXPECT_FALSE(look().winded());
    play(1.0f);
    EXPECT_EQ(look().air(), 1.0f);
}

TEST_F(BreathTest, WithoutTheScopeTheBreathCostsNothing) {
    input().pressKey(Key::LeftShift);
    play(6.0f);
    EXPECT_EQ(look().air(), 1.0f);
    EXPECT_FALSE(look().winded());
}

}  // namespace
