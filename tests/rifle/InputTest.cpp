/*
 * Feeds scripted buttons, keys, axes and touches to a single-rifle rig and checks what arrives at
 * the gun and the look controller. A test first scripts an input, then steps frames, then reads
 * gun or look state, so the number of frames between the two is part of what is tested. RigInput
 * and TouchZoneInput both sit on the player and drive the same gun and look, so tests that must
 * tell them apart switch one off.
 */
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/RifleWorld.h"
#include "rifle/RigInput.h"
#include "rifle/TouchZoneInput.h"

using platform::input::Key;

class InputTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        buildSingleRifleRig();
        // Test bodies start on a rig that has already run. The sway test needs the rifle still low
        // after these frames, so a much larger count would break it.
        frames(15);
    }
};

TEST_F(InputTest, TheRigControlsReachTheRifleAndTheLook) {
    // One input and the state it must produce; the name only labels a failure.
    struct Case {
        std::string name;
        std::function<void(platform::input::ScriptedInput&)> act;
        std::function<bool(Gun&, RifleRig&)> check;
    };
    const std::vector<Case> cases = {
        {"Fire1 shoots", [](auto& in) { in.tapButton("Fire1"); },
         [](Gun& g, RifleRig&) { return bool(g.bullet); }},
        {"Fire2 zooms", [](auto& in) { in.tapButton("Fire2"); }, [](Gun& g, RifleRig&) { return g.Zooming; }},
        {"wheel up steps the zoom", [](auto& in) { in.wheel(1.0f); },
         [](Gun& g, RifleRig&) { return g.IndexZoom == 1; }},
        {"R reloads", [](auto& in) { in.tapKey(Key::R); }, [](Gun& g, RifleRig&) { return g.gunState >= 3; }},
        {"X raises the aim offset", [](auto& in) { in.tapKey(Key::X); },
         [](Gun& g, RifleRig&) { return g.Offset == glm::vec2(0.0f, 1.0f); }},
        {"C moves the aim offset left", [](auto& in) { in.tapKey(Key::C); },
         [](Gun& g, RifleRig&) { return g.Offset == glm::vec2(-1.0f, 0.0f); }},
        {"Shift steadies the breath", [](auto& in) { in.pressKey(Key::LeftShift); },
         [](Gun&, RifleRig& r) { return r.look->breathTarget == 0.0f; }},
        {"the breath button steadies the breath", [](auto& in) { in.press("Breath"); },
         [](Gun&, RifleRig& r) { return r.look->breathTarget == 0.0f; }},
        {"Mouse X turns the view", [](auto& in) { in.setAxis("Mouse X", 5.0f); },
         [](Gun&, RifleRig& r) { return r.look->yaw() > 9.0f; }},
        {"Vertical moves the player", [](auto& in) { in.setAxis("Vertical", 1.0f); },
         [](Gun&, RifleRig& r) { return r.look->velocity().z > 2.0f; }},
    };
    for (const Case& c : cases) {
        // The first pass discards the world the framework just set up, and later passes discard
        // the previous row's, so a zoom or reload cannot leak into the next row. The last world is
        // left for the framework's own TearDown.
        TearDown();
        SetUp();
        c.act(input());
        bool seen = false;
        for (int i = 0; i < 2; ++i) {
            frames(1);
            // Latched over both frames, so a state that shows in only one of them still counts.
            seen = seen || c.check(gun(), rig_);
        }
        EXPECT_TRUE(seen) << c.name;
    }
}

// Behind the briefing, pause and outcome panels (time held) a right-click,
// the wheel, R or a tap on the zoom zone must not work the rifle under them.
TEST_F(InputTest, HeldTimeKeepsTheRifleControlsFromTheRifle) {
    const glm::vec2 screen(static_cast<float>(platform::Screen::width()),
                           static_cast<float>(platform::Screen::height()));
    auto* zones = rig_.player->addComponent<TouchZoneInput>();
    frames(1);
    // Tiny but not zero: a guard that tested only for a scale of exactly 0 would let the following
    // inputs through.
    platform::Time::setTimeScale(1e-7f);
    input().tapButton("Fire2");
    frames(2);
    input().wheel(1.0f);
    frames(2);
    input().tapKey(Key::R);
    frames(2);
    input().tapAt(screen * glm::vec2(0.9f, 0.4f));
    frames(3);
    input().drag(screen * glm::vec2(0.6f, 0.5f), screen * glm::vec2(0.7f, 0.5f), 4);
    frames(6);
    EXPECT_FALSE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 0);
    EXPECT_LT(gun().gunState, 3);
    EXPECT_FLOAT_EQ(rig_.look->yaw(), 0.0f);

    // The counter-check: the same Fire2 zooms once time runs, so the expectations above did not
    // pass merely because the rig was dead. The zones are off, leaving the zoom to RigInput.
    platform::Time::setTimeScale(1.0f);
    zones->setEnabled(false);
    input().tapButton("Fire2");
    frames(2);
    EXPECT_TRUE(gun().Zooming);
}

TEST_F(InputTest, TouchZonesLookShootAndStepTheZoom) {
    rig_.player->getComponent<RigInput>()->setEnabled(false);
    auto* zones = rig_.player->addComponent<TouchZoneInput>();
    frames(1);
    const glm::vec2 screen(static_cast<float>(platform::Screen::width()),
                           static_cast<float>(platform::Screen::height()));

    input().drag(screen * glm::vec2(0.6f, 0.5f), screen * glm::vec2(0.7f, 0.5f), 4);
    frames(7);
    // The drag covers a tenth of the width, from 0.6 to 0.7. On a screen 1000 wide that is 100,
    // times the touch sensitivity, times the look speed.
    EXPECT_NEAR(rig_.look->yaw(), 0.1f * screen.x * zones->touchSensitivity * rig_.look->lookSpeed, 0.5f);

    input().tapAt(screen * glm::vec2(0.9f, 0.4f));  // the zoom zone: steps on release
    frames(1);
    // After one frame the tap has not been released, so nothing has zoomed. The next frame brings
    // the release, which both enters the zoom and moves the index from 0 to 1.
    EXPECT_FALSE(gun().Zooming);
    frames(1);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 1);

    input().tapAt(screen * glm::vec2(0.9f, 0.7f));  // the shoot zone
    frames(1);
    // Checked after a single frame, so unlike the zoom the shot must not wait for the release.
    EXPECT_TRUE(gun().bullet);
}

// A drag in the aim zone hands the look (x, -y) times the touch sensitivity,
// with y growing down the screen: a drag of dy turns the view exactly as the
// "Mouse Y" axis does with -dy times the sensitivity.
TEST_F(InputTest, TouchAimZoneHandsTheLookMinusTheDragsY) {
    RigInput* rigInput = rig_.player->getComponent<RigInput>();
    auto* zones = rig_.player->addComponent<TouchZoneInput>();
    frames(1);
    const glm::vec2 screen(static_cast<float>(platform::Screen::width()),
                           static_cast<float>(platform::Screen::height()));
    // Opposite signs and unequal sizes: the drags end at 0.6 and 0.35 of the height, so a lost
    // sign or a fixed turn cannot pass.
    for (const float dy : {0.1f, -0.15f}) {
        SCOPED_TRACE(dy);
        rigInput->setEnabled(false);
        // Pitch carries over between the halves and passes, so each half compares its change from
        // here, not the absolute angle.
        float pitch = rig_.look->pitch();
        input().drag(screen * glm::vec2(0.6f, 0.5f), screen * glm::vec2(0.6f, 0.5f + dy), 4);
        frames(7);
        const float byTouch = rig_.look->pitch() - pitch;
        EXPECT_NEAR(rig_.look->yaw(), 0.0f, 1e-4f);

        rigInput->setEnabled(true);
        pitch = rig_.look->pitch();
        input().setAxis("Mouse Y", -dy * screen.y * zones->touchSensitivity);
        frames(2);
        const float byMouse = rig_.look->pitch() - pitch;
        // Without this, two inputs that both did nothing would agree and pass the comparison
        // below.
        EXPECT_GT(std::abs(byMouse), 5.0f);
        EXPECT_NEAR(byTouch, byMouse, 0.05f);
    }
}

TEST_F(InputTest, TheLookControllerKicksBreathesAndHidesTheGun) {
    FirstPersonLook& look = *rig_.look;
    look.kick = 10.0f;
    frames(1);
    const glm::vec3 kicked = rig_.mainCamera->transform().forward();
    EXPECT_GT(kicked.y, 0.1f);
    frames(120);
    // Exact equality: the kick has to finish at zero, not just fade close to it.
    EXPECT_EQ(look.kick, 0.0f);
    EXPECT_NEAR(rig_.mainCamera->transform().forward().y, 0.0f, 1e-5f);

    // Aim noise drifts the view while zoomed, scaled by the breath.
    rig_.player->getComponent<RigInput>()->setEnabled(false);
    gun().ZoomFOVLists.clear();
    gun().Zoom();
    look.breathTarget = 1.0f;
    float drifting = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // The peak is kept because a drift that swings to both sides may be near the centre in the
        // last frame.
        drifting = std::max(drifting, std::abs(rig_.mainCamera->transform().forward().x));
    }
    look.breathTarget = 0.0f;
    frames(120);
    EXPECT_GT(drifting, 1e-3f);
    // The breath must reach exactly zero, which also cancels the noise it scales and brings the
    // view back to the centre.
    EXPECT_EQ(look.breath, 0.0f);
    EXPECT_NEAR(rig_.mainCamera->transform().forward().x, 0.0f, 1e-6f);

    // The argument works as "visible": false turns the gun camera off, true turns it on.
    look.HideGun(false);
    EXPECT_FALSE(rig_.gunCamera->enabled());
    look.HideGun(true);
    EXPECT_TRUE(rig_.gunCamera->enabled());
}

TEST_F(InputTest, TheSwayRaisesTheRifleIntoPlace) {
    // Lowered by one unit at creation (and by SetActive), raised by the sway.
    const float rest = gun().positionTemp.y;
    EXPECT_LT(gun().transform().localPosition().y, rest - 0.1f);
    frames(240);
    // The rifle settles slightly above its rest height: 0.3 * 0.05 is 0.015, so with the tolerance
    // it must end 0.005 to 0.025 above, and stopping exactly at rest would fail.
    EXPECT_NEAR(gun().transform().localPosition().y, rest + 0.3f * 0.05f, 0.01f);
}
