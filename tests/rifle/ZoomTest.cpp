/*
 * Drives the rifle's zoom through its entry points (toggle, step up or down, scope switch, slider)
 * and checks the step index, the scope state and what follows from them in the cameras, look
 * sensitivity, crosshair and sound. The step sequences are table rows run by one parameterised
 * test. The other tests build a rig, run two frames, then act on the rifle and read the rig's
 * parts. Index and scope state change at once, but the field of view moves only as frames pass.
 */
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/RifleWorld.h"

namespace {
enum class Op { Toggle, DeltaUp, DeltaDown, Slider, Zoom };

// One action and the state expected right after it. The slider value is read only for Op::Slider
// and is 0 in the other rows.
struct Step {
    Op op;
    float slider;
    bool zooming;
    int index;
};

struct ZoomCase {
    std::string name;
    std::vector<Step> steps;
};

// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const ZoomCase& c) { return os << c.name; }
}  // namespace

class ZoomSteps : public RifleWorld, public ::testing::WithParamInterface<ZoomCase> {};

// Four steps: 60, 30, 15, 7 degrees.
TEST_P(ZoomSteps, StepThroughTheList) {
    buildSingleRifleRig();
    frames(2);
    Gun& g = gun();
    int n = 0;
    // The rifle is not reset between steps, so each expected state depends on the steps before it.
    // No frame runs in between, so the calls must take effect at once.
    for (const Step& s : GetParam().steps) {
        switch (s.op) {
            case Op::Toggle:
                g.ZoomToggle();
                break;
            case Op::DeltaUp:
                g.ZoomDelta(1);
                break;
            case Op::DeltaDown:
                g.ZoomDelta(-1);
                break;
            case Op::Zoom:
                g.Zoom();
                break;
            case Op::Slider:
                // Only the slider is moved. The rifle has to hear of it through the slider's own
                // change notice.
                rig_.zoomSlider->setValue(s.slider);
                break;
        }
        EXPECT_EQ(g.Zooming, s.zooming) << "step " << n;
        EXPECT_EQ(g.IndexZoom, s.index) << "step " << n;
        ++n;
    }
}

// The lowest step depends on the scope. Lowered, a step down stops at 0; raised, it stops at 1,
// the first magnified step. Zoom keeps a step already chosen, so from 3 it stays at 3, and goes to
// 1 only from 0. The case names become test names, so they must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Zoom, ZoomSteps,
                         ::testing::Values(ZoomCase{"ToggleGoesToStepOneThenUpThenOff",
                                                    {{Op::Toggle, 0, true, 1},
                                                     {Op::Toggle, 0, true, 2},
                                                     {Op::Toggle, 0, true, 3},
                                                     {Op::Toggle, 0, false, 0},
                                                     {Op::Toggle, 0, true, 1}}},
                                           ZoomCase{"DeltaStaysPutAtTheEndsAndLeavesZoomingAlone",
                                                    {{Op::DeltaDown, 0, false, 0},
                                                     {Op::DeltaUp, 0, false, 1},
                                                     {Op::DeltaUp, 0, false, 2},
                                                     {Op::DeltaUp, 0, false, 3},
                                                     {Op::DeltaUp, 0, false, 3},
                                                     {Op::Zoom, 0, true, 3},
                                                     {Op::DeltaDown, 0, true, 2}}},
                                           ZoomCase{
                                               "ZoomRaisesTheScopeAtTheFirstMagnifiedStepAndLowersItToZero",
                                               {{Op::Zoom, 0, true, 1},
                                                {Op::DeltaDown, 0, true, 1},
                                                {Op::DeltaUp, 0, true, 2},
                                                {Op::Zoom, 0, false, 0},
                                                {Op::Zoom, 0, true, 1}}},
                                           ZoomCase{"SliderSetsTheStepAndTheScope",
                                                    {{Op::Slider, 2.0f, true, 2},
                                                     {Op::Slider, 3.0f, true, 3},
                                                     {Op::Slider, 0.0f, false, 0}}}),
                         [](const auto& item) { return item.param.name; });

TEST_F(RifleWorld, SliderShowsTheCrosshairOnlyWhileZoomed) {
    buildSingleRifleRig();
    frames(2);
    // The slider's range is the list's index range: four steps give 0 to 3.
    EXPECT_EQ(rig_.zoomSlider->maxValue(), 3.0f);
    rig_.zoomSlider->setValue(1.0f);
    EXPECT_TRUE(rig_.crossHair->enabled());
    EXPECT_FALSE(rig_.simpleAim->enabled());
    rig_.zoomSlider->setValue(0.0f);
    EXPECT_FALSE(rig_.crossHair->enabled());
    EXPECT_TRUE(rig_.simpleAim->enabled());
}

TEST_F(RifleWorld, ZoomDeltaOnAnInactiveRifleDoesNothing) {
    buildSingleRifleRig();
    frames(2);
    gun().SetActive(false);
    gun().ZoomDelta(1);
    // On an active rifle the same call would have moved the index to 1.
    EXPECT_EQ(gun().IndexZoom, 0);
}

TEST_F(RifleWorld, FieldOfViewEasesATenthOfTheWayEachFrame) {
    buildSingleRifleRig();
    frames(2);
    platform::render::Camera& cam = *rig_.mainCamera;
    ASSERT_FLOAT_EQ(cam.fieldOfView(), 60.0f);
    gun().ZoomToggle();  // step 1: 30 degrees
    float expected = 60.0f;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        // Each frame closes a tenth of the remaining gap, so the view goes 60, 57, 54.3, 51.87 and
        // nears 30 without overshooting.
        expected += (30.0f - expected) * 0.1f;
        EXPECT_NEAR(cam.fieldOfView(), expected, 1e-4f) << "frame " << i;
    }
    // Sensitivity follows the step: 30 x 1 x 0.016, for both look axes.
    EXPECT_NEAR(gun().MouseSensitiveZoom, 0.48f, 1e-6f);
    frames(1);
    EXPECT_NEAR(rig_.look->sensitivityX, 0.48f, 1e-6f);
    EXPECT_TRUE(rig_.look->noise);
    // The gun-view camera is off while zoomed.
    EXPECT_FALSE(rig_.gunCamera->enabled());

    gun().Zoom();  // scope off: back toward the rest view
    // Taken before the next frame, because easing back starts from wherever the view has got to.
    // After six frames that is about 45.9, and the next frame brings it to about 47.3.
    const float zoomed = cam.fieldOfView();
    frames(1);
    EXPECT_NEAR(cam.fieldOfView(), zoomed + (60.0f - zoomed) * 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(rig_.look->sensitivityX, 1.0f);
    EXPECT_FALSE(rig_.look->noise);
    EXPECT_TRUE(rig_.gunCamera->enabled());
}

TEST_F(RifleWorld, AnEmptyZoomListLeavesTheFieldOfViewAlone) {
    buildSingleRifleRig();
    frames(2);
    // With no steps left there is no field of view to move toward, so raising the scope must
    // neither read the list nor shift the camera from 60.
    gun().ZoomFOVLists.clear();
    gun().Zoom();
    frames(10);
    EXPECT_FLOAT_EQ(rig_.mainCamera->fieldOfView(), 60.0f);
}

TEST_F(RifleWorld, RifleSoundsNeverPlayBelowHalfPitch) {
    buildSingleRifleRig();
    frames(2);
    platform::audio::AudioSource* source = gun().audiosource.get();
    ASSERT_NE(source, nullptr);
    for (const auto& [scale, pitch] :
         std::vector<std::pair<float, float>>{{0.01f, 0.5f}, {0.7f, 0.7f}, {1.0f, 1.0f}}) {
        // A bullet in flight keeps the rifle from restoring normal time.
        gun().bullet = engine().createObject("InFlight");
        // Pitch follows the time scale down to a floor of 0.5: a scale of 0.7 plays at 0.7, but
        // 0.01 plays at 0.5.
        platform::Time::setTimeScale(scale);
        frames(1);
        EXPECT_FLOAT_EQ(source->pitch, pitch) << "time scale " << scale;
    }
}

TEST_F(RifleWorld, SwitchingRiflesIsRefusedWhileTheMainCameraIsOff) {
    RifleRig::Settings settings;
    settings.touchRig = false;
    // The default settings build six rifles, and the first one starts as the current gun.
    buildRig(settings);
    frames(2);
    GunHanddle& handler = *rig_.handler;
    ASSERT_EQ(rig_.guns.size(), 6u);
    EXPECT_EQ(handler.CurrentGun.get(), rig_.guns[0]);
    EXPECT_EQ(Gun::instance.get(), rig_.guns[0]);
    handler.SwitchGun();
    EXPECT_EQ(handler.CurrentGun.get(), rig_.guns[1]);
    EXPECT_FALSE(rig_.guns[0]->gameObject().activeSelf());
    EXPECT_TRUE(rig_.guns[1]->gameObject().activeSelf());

    // A follow shot also turns this camera off, so the refusal keeps the rifle from changing while
    // the kill-cam runs.
    rig_.mainCamera->setEnabled(false);
    handler.SwitchGun();
    EXPECT_EQ(handler.CurrentGun.get(), rig_.guns[1]);
    rig_.mainCamera->setEnabled(true);
    handler.SwitchGun(5);
    // From the last index, 5, the next switch wraps round to 0.
    handler.SwitchGun();
    EXPECT_EQ(handler.GunIndex, 0);
}
