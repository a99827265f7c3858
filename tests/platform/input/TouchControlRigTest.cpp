/*
 * Puts scripted fingers on the on-screen controls and checks the buttons and axes that game code
 * then reads. The fixture creates the rig and keeps the scripted source, and the tests take
 * positions from the rig's own rects, so they hold for any layout. A finger is claimed by the
 * control it lands on and stays with it until it lifts, the rig is switched off, or the UI had the
 * touch from the start. Touches show after a frame has run, so the reads follow a call to frames.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControlRig.h"
#include "support/EngineTest.h"

using platform::Screen;
using platform::input::Input;
using platform::input::InputSystem;
using platform::input::NormalisedRect;
using platform::input::ScriptedInput;
using platform::input::TouchControlRig;

namespace {

glm::vec2 centreOf(const NormalisedRect& r) {
    const glm::vec4 px = r.toPixels();
    return {px.x + px.z * 0.5f, px.y + px.w * 0.5f};
}

class RigTest : public EngineTest {
protected:
    // The fixture adds no input system itself, and the last line dereferences the lookup, so the
    // system must exist once the rig has been created. Keep this order.
    void SetUp() override {
        EngineTest::SetUp();
        rig = TouchControlRig::create(engine());
        script = &engine().system<InputSystem>()->scripted();
    }
    TouchControlRig* rig = nullptr;
    ScriptedInput* script = nullptr;
};

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class RigScreenTest : public RigTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RigScreenTest, ControlsHoldTheirPlaceOnEveryAspectRatio) {
    // The size changes after the rig was built, so the rig has to work out its pixel positions
    // from the current screen and not keep those from its creation.
    Screen::setSize(GetParam().width, GetParam().height);
    EXPECT_EQ(engine().find("Rivo-Rig"), &rig->gameObject());

    const int fire = script->touchDown(centreOf(rig->fireButton));
    // Half a radius to the right must read as exactly half on Horizontal and leave Vertical at 0.
    const glm::vec2 stick = rig->stickCentrePixels() + glm::vec2(rig->stickRadiusPixels() * 0.5f, 0.0f);
    const int move = script->touchDown(stick);
    // One screen height dragged is lookSensitivity (72) axis units: 1/72 of it per frame gives 1.
    const float step = static_cast<float>(GetParam().height) / 72.0f;
    const glm::vec2 look = centreOf(rig->lookZone);
    // On a screen 720 high a step is 10 pixels, so the finger goes 30 right and 30 up in three
    // frames. Screen y grows downwards, hence the minus for looking up.
    script->drag(look, look + glm::vec2(3 * step, -3 * step), 3);
    frames(1);
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_TRUE(rig->firePressed());
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.0f, 1e-4f);
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f) << "no drag yet on the frame the finger lands";
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_NEAR(Input::getAxis("Mouse X"), 1.0f, 1e-4f);
        EXPECT_NEAR(Input::getAxis("Mouse Y"), 1.0f, 1e-4f) << "dragging up looks up";
        EXPECT_TRUE(rig->lookActive());
    }
    // Past the rim the stick stays at full deflection: straight up.
    script->touchMove(move, rig->stickCentrePixels() - glm::vec2(0.0f, 3.0f * rig->stickRadiusPixels()));
    script->touchUp(fire);
    frames(1);
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_NEAR(Input::getAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rig->stickValue()), 1.0f, 1e-4f);
    // This is the fifth frame of the drag, after the landing and three moves: the finger lifts
    // without moving, so the look axis is back at 0.
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    script->touchUp(move);
    frames(1);
    EXPECT_FALSE(rig->stickActive());
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, RigScreenTest,
                         ::testing::Values(ScreenCase{"Landscape16x9", 1280, 720},
                                           ScreenCase{"Phone20x9", 2400, 1080},
                                           ScreenCase{"Tablet4x3", 1024, 768}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(RigTest, InactiveRigFeedsNothing) {
    rig->gameObject().setActive(false);
    EXPECT_EQ(engine().find("Rivo-Rig"), nullptr);
    script->touchDown(centreOf(rig->fireButton));
    // Two steps take four frames: landing, two moves and the lift. After the five frames below
    // this finger is gone, which is why the final count is 1, the finger on the fire button.
    script->drag(centreOf(rig->lookZone), centreOf(rig->lookZone) + glm::vec2(50, 0), 2);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_FALSE(Input::getButton("Fire1"));
        EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    }
    EXPECT_EQ(Input::touchCount(), 1) << "the touches themselves are still there for the UI";
}

TEST_F(RigTest, DeactivatingLetsGoAndFingersDownMeanwhileStayIgnored) {
    const int finger = script->touchDown(centreOf(rig->fireButton));
    frames(2);
    EXPECT_TRUE(Input::getButton("Fire1"));
    // The finger is still down. Switching the rig off must let go of Fire1 by itself, with a
    // proper up edge in the next frame.
    rig->gameObject().setActive(false);  // as the kill-cam hides the controls
    frames(1);
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FALSE(rig->firePressed());
    rig->gameObject().setActive(true);
    // Switching the rig on again does not pick up a finger that is already down; it takes a new
    // press to hold the button again.
    frames(2);
    EXPECT_FALSE(Input::getButton("Fire1")) << "a finger that went down while the rig was off";
    script->touchUp(finger);
    script->touchDown(centreOf(rig->fireButton));
    frames(2);
    EXPECT_TRUE(Input::getButton("Fire1"));
}

TEST_F(RigTest, FingersStayWithTheirControlAndUiTouchesAreLeftAlone) {
    const int finger = script->touchDown(centreOf(rig->fireButton));
    frames(1);
    // The finger lands on fire and slides into the look zone. Fire stays held and the look axis
    // stays at 0, because ownership is settled on landing.
    script->touchMove(finger, centreOf(rig->lookZone));
    frames(1);
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f) << "a fire finger sliding off does not look";
    script->touchUp(finger);
    frames(1);

    const glm::vec2 zoom = centreOf(rig->zoomButton);
    // The exact comparison works because tapAt gets this very same vector. The position is
    // captured by value, as the function is kept by the input system.
    engine().system<InputSystem>()->setUiHitTest([zoom](glm::vec2 p) { return p == zoom; });
    script->tapAt(zoom);
    // A tap presses in the first frame and releases in the second. Had the rig taken it, the up
    // edge would show now, so the second check is the telling one.
    frames(2);
    EXPECT_FALSE(Input::getButton("Fire2"));
    EXPECT_FALSE(Input::getButtonUp("Fire2"));
}

}  // namespace

namespace {

// The three buttons each hold their own control while a finger stays on them.
TEST_F(RigTest, EachButtonHoldsItsControl) {
    const std::vector<std::pair<const NormalisedRect*, const char*>> buttons = {
        {&rig->fireButton, "Fire1"}, {&rig->zoomButton, "Fire2"}, {&rig->breathButton, "Breath"}};
    for (const auto& [button, control] : buttons) {
        const int finger = script->touchDown(centreOf(*button));
        frames(2);
        // All three controls are read for each button, so a finger that also triggered a neighbour
        // would fail. Wrapping in std::string compares the text and not the pointers.
        for (const char* other : {"Fire1", "Fire2", "Breath"}) {
            EXPECT_EQ(Input::getButton(other), std::string(other) == control)
                << control << " held: " << other;
        }
        EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
        script->touchUp(finger);
        // The release is played out before the next button is pressed, so no held state carries
        // over into the next turn.
        frames(2);
        EXPECT_FALSE(Input::getButton(control));
    }
    EXPECT_FALSE(rig->breathPressed());
}

}  // namespace
