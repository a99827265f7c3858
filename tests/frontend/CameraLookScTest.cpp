// The armoury's inspection camera: the turntable and its drag, the close-up
// glide and look, and the way home.
#include <cmath>

#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include "frontend/CameraLookSc.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

// Steps the inspection camera frame by frame and compares gun angle and camera position with
// worked-out values. While rotate is true the gun turns, and a drag from the scripted input adds
// to the turn. A view method stops that and moves targetPos and targetLook to its own points,
// towards which the camera glides until Back sends it home. The expected values count on frames of
// kStep, except in LongFrame, which sets its own step.
constexpr float kStep = 1.0f / 60.0f;

class CameraLookScTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        build();
    }

    // The references must be set before the frame at the end, as that frame runs the start hook.
    // The input system has to exist before drag asks for the current one.
    void build() {
        engine().systemOrAdd<platform::input::InputSystem>();
        gun = engine().createObject("Gun");
        GameObject* camera = engine().createObject("Camera");
        camera->transform().setPosition({0.0f, 0.0f, -2.0f});
        look = camera->addComponent<CameraLookSc>();
        look->gun = gun->ref();
        look->targetPos = engine().createObject("TargetPos")->ref();
        look->targetLook = engine().createObject("TargetLook")->ref();
        look->body = point("body", {0.6f, 0.2f, 0.1f});
        look->bodyLook = point("bodyLook", {0.0f, 0.0f, 0.1f});
        look->muzzle = point("muzzle", {0.3f, 0.1f, 1.0f});
        look->muzzleLook = point("muzzleLook", {0.0f, 0.0f, 0.7f});
        frames(1);  // start hook
    }

    platform::ObjectRef point(const char* name, glm::vec3 at) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition(at);
        return o->ref();
    }

    // Degrees the gun has turned about its vertical axis (positive towards +x).
    float yaw() const {
        // Forward (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90. atan2 jumps at 180, but the
        // tests turn the gun by little more than 10, so plain differences hold.
        const glm::vec3 f = gun->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // One frame with the drag axis at value.
    void drag(float value) {
        // The axis is set before the frame that reads it and is not cleared here; WholeDrag checks
        // that later frames read 0 again.
        platform::input::InputSystem::current()->scripted().setAxis("Mouse X", value);
        frames(1);
    }

    glm::vec3 cameraAt() const { return look->transform().position(); }

    GameObject* gun = nullptr;
    CameraLookSc* look = nullptr;
};

TEST_F(CameraLookScTest, StartsSpinningTheGunTenDegreesASecondLeftwardsOfItsForward) {
    EXPECT_TRUE(look->rotate);
    EXPECT_EQ(look->speed, 1.0f);
    const float before = yaw();
    frames(60);
    EXPECT_NEAR(yaw() - before, -10.0f, 1e-3f);
}

// The drag is cut towards zero, so 0.99 and -0.99 both become 0. Rounding would give 1 and -1 and
// change the spin.
class SmallDrag : public CameraLookScTest, public ::testing::WithParamInterface<float> {};

TEST_P(SmallDrag, TruncatesToNothingAndLeavesTheSpinAlone) {
    const float before = yaw();
    drag(GetParam());
    EXPECT_EQ(look->horizontalValue, 0);
    EXPECT_EQ(look->speed, 1.0f);
    EXPECT_NEAR(yaw() - before, -10.0f * kStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BetweenMinusOneAndOne, SmallDrag,
                         ::testing::Values(0.99f, -0.99f, 0.5f, -0.5f, 0.0f));

// The expected rate is -10 * speed - 10 * whole degrees a second, where speed takes the sign of
// the drag. An axis of -3.7 gives whole -3 and speed -1, so 10 + 30 = 40 in the dragged frame and
// 10 from then on.
struct DragCase {
    float axis;
    int whole;
    // Degrees turned in the dragged frame, and a second a frame afterwards.
    float duringFrame;
    float perSecondAfter;
};

class WholeDrag : public CameraLookScTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WholeDrag, SetsTheDirectionForGoodAndAddsTenDegreesASecondPerUnit) {
    const DragCase c = GetParam();
    float before = yaw();
    drag(c.axis);
    EXPECT_EQ(look->horizontalValue, c.whole);
    EXPECT_NEAR(yaw() - before, c.duringFrame * kStep, 1e-4f);
    before = yaw();
    frames(60);
    EXPECT_EQ(look->horizontalValue, 0);
    EXPECT_NEAR(yaw() - before, c.perSecondAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, WholeDrag,
                         ::testing::Values(DragCase{-1.0f, -1, 20.0f, 10.0f},  // leftward: reversed for good
                                           DragCase{-3.7f, -3, 40.0f, 10.0f},
                                           DragCase{2.9f, 2, -30.0f, -10.0f},
                                           DragCase{1.0f, 1, -20.0f, -10.0f}));

TEST_F(CameraLookScTest, ADragInCloseUpTurnsTheDirectionButNotTheGun) {
    look->bodyFun();
    EXPECT_FALSE(look->rotate);
    const glm::quat held = gun->transform().rotation();
    drag(-4.0f);
    frames(30);
    EXPECT_EQ(look->speed, -1.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value; close to 1
    // means the gun has not turned.
    EXPECT_GT(std::abs(glm::dot(gun->transform().rotation(), held)), 0.9999999f);

    look->Back();
    const float before = yaw();
    frames(60);
    EXPECT_NEAR(yaw() - before, 10.0f, 1e-3f);
}

TEST_F(CameraLookScTest, CloseUpGlidesByTwiceTheFrameTimeOfTheWayLeftAndEndsFacingThePoint) {
    look->bodyFun();
    EXPECT_EQ(look->targetPos->transform().position(), glm::vec3(0.6f, 0.2f, 0.1f));
    EXPECT_EQ(look->targetLook->transform().position(), glm::vec3(0.0f, 0.0f, 0.1f));
    const glm::vec3 start = cameraAt();
    frames(1);
    // One frame covers 2 / 60 = 1/30 of the way left. In z that is 2.1 / 30 = 0.07, from -2 to
    // -1.93.
    const glm::vec3 expected = start + (glm::vec3(0.6f, 0.2f, 0.1f) - start) * (2.0f * kStep);
    EXPECT_NEAR(glm::distance(cameraAt(), expected), 0.0f, 1e-5f);

    frames(150);  // the 2 s turn and a little more
    const glm::vec3 towards = glm::normalize(glm::vec3(0.0f, 0.0f, 0.1f) - cameraAt());
    EXPECT_GT(glm::dot(look->transform().forward(), towards), 0.9999f);
    // Each frame leaves 29/30 of the distance, so the glide nears the point without landing on it.
    // After 151 frames about 0.013 of the first 2.19 units is left.
    EXPECT_LT(glm::distance(cameraAt(), glm::vec3(0.6f, 0.2f, 0.1f)), 0.02f);
}

TEST_F(CameraLookScTest, AnotherViewRetargetsAtOnce) {
    look->bodyFun();
    frames(20);
    look->MuzzleFun();
    EXPECT_EQ(look->targetPos->transform().position(), glm::vec3(0.3f, 0.1f, 1.0f));
    frames(240);
    // The new glide starts about 1.97 units away, and 240 frames bring that down to about 0.0006.
    EXPECT_LT(glm::distance(cameraAt(), glm::vec3(0.3f, 0.1f, 1.0f)), 0.001f);
    const glm::vec3 towards = glm::normalize(glm::vec3(0.0f, 0.0f, 0.7f) - cameraAt());
    EXPECT_GT(glm::dot(look->transform().forward(), towards), 0.9999f);
}

TEST_F(CameraLookScTest, BackTweensHomeInTwoSecondsAndSpinsAgain) {
    look->MuzzleFun();
    frames(90);
    look->Back();
    EXPECT_TRUE(look->rotate);
    // One frame short of 2 s the camera must still be away from home, and the next frame must land
    // it. This way has a fixed end, unlike the glide in.
    frames(119);
    EXPECT_GT(glm::distance(cameraAt(), glm::vec3(0.0f, 0.0f, -2.0f)), 1e-4f);
    frames(1);
    EXPECT_NEAR(glm::distance(cameraAt(), glm::vec3(0.0f, 0.0f, -2.0f)), 0.0f, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(look->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.99999f);
}

TEST_F(CameraLookScTest, DragOnlyCountsWhileTheMouseButtonIsDown) {
    look->dragOnly = true;
    drag(-2.0f);
    EXPECT_EQ(look->speed, 1.0f);
    auto& hands = platform::input::InputSystem::current()->scripted();
    hands.mouseButton(0, true);
    // Lets a frame pass with the button down, so it is already held when the dragged frame reads
    // the axis.
    frames(1);
    drag(-2.0f);
    EXPECT_EQ(look->horizontalValue, -2);
    EXPECT_EQ(look->speed, -1.0f);
    hands.mouseButton(0, false);
}

// A long frame: the engine caps a frame's real step at 1/3 s, so the game
// step of 0.5 s and more comes from a time scale above 1.
class LongFrame : public CameraLookScTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which already runs a frame in build.
        engineOptions.frameStep = 0.25f;
        CameraLookScTest::SetUp();
    }
};

TEST_P(LongFrame, ReachesTheTargetInOneLateFrame) {
    look->bodyFun();
    // Scales of 2 and 3 turn the 0.25 s step into 0.5 s and 0.75 s.
    platform::Time::setTimeScale(GetParam() / 0.25f);
    frames(1);
    EXPECT_FLOAT_EQ(platform::Time::deltaTime(), GetParam());
    // Twice 0.5 s is a share of 1, the whole way. Twice 0.75 s is 1.5, which has to be held at 1
    // or the camera would overshoot by half the distance.
    EXPECT_LT(glm::distance(cameraAt(), glm::vec3(0.6f, 0.2f, 0.1f)), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(HalfASecondOrMore, LongFrame, ::testing::Values(0.5f, 0.75f));

}  // namespace
