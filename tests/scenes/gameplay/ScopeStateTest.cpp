// The scope as the player's controls leave it, in the real hunt scene: the
// mouse buttons and wheel through the desktop feed the window fills, the
// touch zoom button through a finger, the zoom slider through a press on it.
#include <functional>
#include <string>
#include <vector>

#include "HuntSceneTest.h"
#include "LineOfSight.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControlRig.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"

using platform::GameObject;
using platform::input::DesktopInput;
using platform::input::Key;
using platform::input::TouchPhase;

namespace {

// Each test gets a fresh level 0 with the briefing already confirmed, so the rifle can be used at
// once. The members are public because the play functions in the case table are free lambdas that
// drive the fixture from outside. The input helpers write to the desktop feed and then run frames,
// since an event has no effect until a frame has read it.
class ScopeStateTest : public HuntSceneTest {
public:
    void SetUp() override {
        HuntSceneTest::SetUp();
        loadLevel(0);
        // The briefing holds the game until its OK is pressed; the frames after it let play get
        // going before the first input.
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(5);
    }

    using HuntSceneTest::frames;

    static DesktopInput& feed() { return platform::input::InputSystem::current()->desktop(); }
    static Gun& gun() { return *Gun::instance; }
    platform::ui::Image* image(const char* name) {
        return engine().find(name)->getComponent<platform::ui::Image>();
    }
    platform::render::Camera* camera(const char* name) {
        return engine().find(name)->getComponent<platform::render::Camera>();
    }

    // Press and release go into separate frames, so the game sees the button down for one frame
    // and then up. Both in one frame could hide the click.
    void rightClick() {
        feed().mouseButton(DesktopInput::kRightButton, true, 640, 360);
        frames(1);
        feed().mouseButton(DesktopInput::kRightButton, false, 640, 360);
        frames(1);
    }
    // One call is one frame of wheel movement. In the cases below a positive notch goes up a zoom
    // step and a negative one goes down.
    void wheel(float notches) {
        feed().wheel(notches);
        frames(1);
    }
    // Began and Ended must carry the same finger number to count as one touch, with a frame
    // between them so that the button sees the finger down.
    void tap(glm::vec2 at, int finger = 7) {
        feed().touch(finger, at.x, at.y, TouchPhase::Began);
        frames(1);
        feed().touch(finger, at.x, at.y, TouchPhase::Ended);
        frames(1);
    }
    void tapZoomButton() {
        // The rectangle holds its corner in x and y and its size in z and w, so the centre is the
        // corner plus half the size: x 100 with z 40 gives 120.
        const glm::vec4 r =
            engine().findObjectOfType<platform::input::TouchControlRig>()->zoomButton.toPixels();
        tap({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    // A press with the mouse at `fraction` of the slider's length.
    void pressSlider(float fraction) {
        // The rectangle is read at the time of the press, so the point follows the current layout.
        // On a slider that runs from 0 to 3, a fraction of 0.66 is about 1.98, which the table
        // expects to become step 2.
        const platform::ui::Rect r =
            engine().find("ZoomSlider")->getComponent<platform::ui::UiRect>()->screenRect();
        const glm::vec2 at(r.x + r.width * fraction, r.y + r.height * 0.5f);
        feed().mouseButton(DesktopInput::kLeftButton, true, at.x, at.y);
        frames(1);
        feed().mouseButton(DesktopInput::kLeftButton, false, at.x, at.y);
        frames(1);
    }
    void reload() {
        feed().keyEvent(Key::R, true);
        frames(1);
        // The wait below would also be met by an idle, loaded rifle, so the frame run with R down
        // has to come first to let the reload begin.
        feed().keyEvent(Key::R, false);
        // The reload clip runs to its end.
        ASSERT_TRUE(runUntil([] { return gun().gunState == 0 && gun().Clip > 0; }, 600));
    }

    // A follow shot at an animal of the level standing still with its head on
    // the level line of sight 40 units ahead, held until the view is back.
    void killCam() {
        // The animal is placed once, from where the camera looks now, so nothing may turn the view
        // between here and the shot.
        ASSERT_TRUE(placeOnTheLineOfSight(engine(), 40.0f));
        feed().keyEvent(Key::LeftShift, true);  // a steady aim for the shot
        ASSERT_TRUE(runUntil([&] { return image("SimpleAim")->color == glm::vec4(0, 1, 0, 1); }, 120))
            << "the aim marker turns green on the head";
        feed().mouseButton(DesktopInput::kLeftButton, true, 640, 360);
        frames(1);
        feed().mouseButton(DesktopInput::kLeftButton, false, 640, 360);
        feed().keyEvent(Key::LeftShift, false);
        // Both signs are needed: the follow flag is set and the player's camera has let go of the
        // view.
        ASSERT_TRUE(runUntil([&] { return follow::followChk && !camera("FPSCamera")->enabled(); }, 5))
            << "a follow shot hands the view to the kill-cam";
        frames(1);
        // The kill-cam's view carries none of the scope's drawing.
        EXPECT_FALSE(image("ScopeCrosshair")->enabled());
        EXPECT_FALSE(image("ScopeMaskLeft")->enabled());
        EXPECT_FALSE(image("SimpleAim")->enabled());
        // The slider must not be found at all, while the gauge's object must still be found, with
        // its image switched off.
        EXPECT_EQ(engine().find("ZoomSlider"), nullptr);
        EXPECT_FALSE(engine().find("BreathGauge")->getComponent<platform::ui::Image>()->enabled());
        ASSERT_TRUE(runUntil(
            [&] {
                // The kill-cam counts as over when the bullet is gone, the player's camera is back
                // and time runs at exactly full speed, all in the same frame.
                return !gun().bullet && camera("FPSCamera")->enabled() && platform::Time::timeScale() == 1.0f;
            },
            20000));
        frames(1);
    }
};

// One row of the table: play works the controls, and the fields after it are the state expected
// once the view has settled. An unzoomed row has step 0, 60 degrees and the label ZOOM.
struct ScopeCase {
    std::string name;
    std::function<void(ScopeStateTest&)> play;
    bool zooming;
    int step;
    float fieldOfView;  // where the view settles
    // The label is 60 degrees divided by the step's field of view: 60 / 30 gives x2, 60 / 15 gives
    // x4, and 60 / 7 is 8.57, shown as x8.6.
    const char* magnification;
};

// GoogleTest finds this operator when it prints a parameter, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const ScopeCase& c) { return os << c.name; }

// The parameter is added here and not in the base, so that plain TEST_F tests can use
// ScopeStateTest too.
class ScopeControls : public ScopeStateTest, public ::testing::WithParamInterface<ScopeCase> {};

// Whatever the control, the drawn scope matches the zoom: the lens with its
// black mask and no rifle while zoomed, the plain marker and the rifle
// otherwise, and the view settles on the step's field of view (60 unscoped).
TEST_P(ScopeControls, TheDrawnScopeMatchesTheZoom) {
    const ScopeCase& c = GetParam();
    c.play(*this);
    // The widest change, 60 to 7 degrees, leaves 53 x 0.9^60, about 0.1 degrees, within the 0.2
    // allowed below. Fewer than 53 frames would not be enough.
    frames(60);  // the field of view eases a tenth of the way each frame
    EXPECT_EQ(gun().Zooming, c.zooming);
    EXPECT_EQ(gun().IndexZoom, c.step);
    EXPECT_EQ(image("ScopeCrosshair")->enabled(), c.zooming) << "the lens";
    EXPECT_EQ(image("ScopeMaskLeft")->enabled(), c.zooming) << "the mask beside the lens";
    EXPECT_EQ(image("ScopeMaskRight")->enabled(), c.zooming) << "the mask beside the lens";
    EXPECT_EQ(image("SimpleAim")->enabled(), !c.zooming) << "the plain marker";
    EXPECT_EQ(camera("GunCamera")->enabled(), !c.zooming) << "the rifle is drawn";
    EXPECT_TRUE(camera("FPSCamera")->enabled());
    EXPECT_NEAR(camera("FPSCamera")->fieldOfView(), c.fieldOfView, 0.2f);
    EXPECT_EQ(engine().find("ZoomLevel")->getComponent<platform::ui::Text>()->text(), c.magnification);
}

// The starter rifle's steps: 60 (the unscoped view), 30, 15 and 7 degrees.
INSTANTIATE_TEST_SUITE_P(
    HuntScene, ScopeControls,
    ::testing::Values(ScopeCase{"RightButtonRaisesTheScopeAtTheFirstMagnification",
                                [](ScopeStateTest& test) { test.rightClick(); }, true, 1, 30.0f, "x2"},
                      ScopeCase{"RightButtonAgainLowersIt",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    test.wheel(1);
                                    // The scope stands at step 2 here, so this shows that the
                                    // button goes straight to step 0, not down one step.
                                    test.rightClick();
                                },
                                false, 0, 60.0f, "ZOOM"},
                      ScopeCase{"WheelStepsFurther",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    test.wheel(1);
                                    // The click gives step 1 and the two notches lead through 2 to
                                    // 3, the last step.
                                    test.wheel(1);
                                },
                                true, 3, 7.0f, "x8.6"},
                      ScopeCase{"WheelDownStopsAtTheFirstMagnification",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    test.wheel(1);
                                    test.wheel(-1);
                                    // The steps go 1, 2, 1, and this last notch must change
                                    // nothing: the wheel alone does not leave the scope.
                                    test.wheel(-1);
                                },
                                true, 1, 30.0f, "x2"},
                      ScopeCase{"TouchZoomButtonRaisesTheScope",
                                [](ScopeStateTest& test) { test.tapZoomButton(); }, true, 1, 30.0f, "x2"},
                      ScopeCase{"TouchZoomButtonAgainLowersIt",
                                [](ScopeStateTest& test) {
                                    test.tapZoomButton();
                                    test.tapZoomButton();
                                },
                                false, 0, 60.0f, "ZOOM"},
                      ScopeCase{"SliderPicksTheStep", [](ScopeStateTest& test) { test.pressSlider(0.66f); },
                                true, 2, 15.0f, "x4"},
                      ScopeCase{"SliderAtZeroLowersTheScope",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    test.pressSlider(0.0f);
                                },
                                false, 0, 60.0f, "ZOOM"},
                      ScopeCase{"AReloadLowersTheScope",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    // The scope must stay down after the reload has ended; it is
                                    // not raised again by itself.
                                    test.reload();
                                },
                                false, 0, 60.0f, "ZOOM"},
                      ScopeCase{"AfterAZoomedKillCamTheScopeIsBack",
                                [](ScopeStateTest& test) {
                                    test.rightClick();
                                    // After 40 frames the view is within about half a degree of
                                    // the 30 it eases towards, so the shot is taken from a nearly
                                    // settled scope.
                                    test.frames(40);
                                    test.killCam();
                                },
                                true, 1, 30.0f, "x2"},
                      ScopeCase{"AfterAKillCamFromTheOpenSightsNoScope",
                                [](ScopeStateTest& test) {
                                    test.frames(40);
                                    // The counterpart of the case above: the end of the kill-cam
                                    // must bring back the state before the shot, not raise a scope
                                    // that was down.
                                    test.killCam();
                                },
                                false, 0, 60.0f, "ZOOM"}),
    [](const auto& item) { return item.param.name; });

// The reverse of the slider cases: here the button and wheel choose the step and the slider has to
// follow.
TEST_F(ScopeStateTest, TheSliderShowsTheStepTheWheelChose) {
    rightClick();
    wheel(1);
    // One more frame gives the slider time to take over the new step, whichever of the two updates
    // first.
    frames(1);
    const auto* slider = engine().find("ZoomSlider")->getComponent<platform::ui::Slider>();
    // One slider unit is one step, so the maximum of 3 is the index of the starter rifle's last
    // step, and a click plus one notch reads 2.
    EXPECT_EQ(slider->maxValue(), 3.0f);
    EXPECT_EQ(slider->value(), 2.0f);
    rightClick();
    frames(1);
    EXPECT_EQ(slider->value(), 0.0f);
}

}  // namespace
