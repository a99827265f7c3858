/*
 * Runs the small camera and gun components one at a time: each case builds its objects through the
 * engine fixture, adds the component, steps whole frames and compares transforms, references or
 * log counts with values worked out by hand. Frames are a sixtieth of a second, and some cases
 * lower the time scale to show that a component follows game time. Objects that a component looks
 * up by name are created before the frame that searches for them. After a destroy, a frame runs
 * before the effect is checked.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "rifle/CameraFollowRotate.h"
#include "rifle/SmoothFollow.h"
#include "rifle/ZoomDeactivator.h"
#include "rifle/bulletRotate.h"
#include "rifle/camoff.h"
#include "rifle/fireOn.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::Log;
using platform::Time;

class CameraComponentsTest : public EngineTest {
protected:
    // Measures the length of the difference, so the tolerance bounds the whole vector's error and
    // not each component's.
    static void expectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
        EXPECT_NEAR(glm::distance(got, want), 0.0f, tolerance)
            << "got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
};

TEST_F(CameraComponentsTest, LerpAngleTakesTheShorterArc) {
    struct Case {
        float from, to, t, want;
    };
    // Results are not wrapped into 0..360. From 350 to 10 the raw difference of -340 becomes +20,
    // and half of it gives 360; from 10 to 350 it becomes -20 and gives 0. The last two rows show
    // t held to 0..1: 3 lands on the target and -1 stays at the start.
    for (const Case& c :
         {Case{350.0f, 10.0f, 0.5f, 360.0f}, Case{10.0f, 350.0f, 0.5f, 0.0f}, Case{0.0f, 90.0f, 0.05f, 4.5f},
          Case{0.0f, 270.0f, 1.0f, -90.0f}, Case{0.0f, 90.0f, 3.0f, 90.0f}, Case{0.0f, 90.0f, -1.0f, 0.0f}}) {
        EXPECT_NEAR(SmoothFollow::lerpAngle(c.from, c.to, c.t), c.want, 1e-4f) << c.from << " to " << c.to;
    }
}

// The chase camera eases its yaw and height toward the target's by their
// damping times the game step, stands `distance` behind along its own yaw
// and looks at the target; a target gone is found by name again.
TEST_F(CameraComponentsTest, SmoothFollowFindsBehindEasesYawAndHeightAndLooksAtIt) {
    GameObject* behind = engine().createObject("Behind");
    behind->transform().setPosition(glm::vec3(10.0f, 2.0f, 5.0f));
    behind->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    GameObject* cam = engine().createObject("FollowCamera");
    auto* chase = cam->addComponent<SmoothFollow>();
    chase->distance = 4.0f;
    chase->height = 1.0f;
    frames(1);
    EXPECT_EQ(Log::count("targetfinding"), 1u);
    ASSERT_EQ(chase->target.get(), behind);

    // Back to the origin with no rotation, so that the next frame eases from yaw 0 and height 0
    // and the expected pose can be computed directly.
    cam->transform().setPosition(glm::vec3(0.0f));
    cam->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    frames(1);
    const float step = Time::deltaTime();
    // The dampings are 3 for yaw and 2 for height. At a step of 1/60 the yaw covers 0.05 of 90
    // degrees, which is 4.5, and the height covers 1/30 of the wanted 2 + 1 = 3, which is 0.1.
    const float yaw = glm::radians(90.0f * 3.0f * step);
    const float height = 3.0f * 2.0f * step;
    expectNear(cam->transform().position(),
               glm::vec3(10.0f - std::sin(yaw) * 4.0f, height, 5.0f - std::cos(yaw) * 4.0f));
    expectNear(cam->transform().forward(),
               glm::normalize(behind->transform().position() - cam->transform().position()));
    EXPECT_EQ(Log::count("targetfinding"), 1u) << "a found target is kept";

    engine().destroy(behind);
    frames(1);
    GameObject* next = engine().createObject("Behind");
    frames(1);
    EXPECT_EQ(chase->target.get(), next);
    // Only a lower bound, because a frame spent without a target may log a search of its own.
    EXPECT_GE(Log::count("targetfinding"), 2u);
}

TEST_F(CameraComponentsTest, SmoothFollowWithoutABehindDoesNothing) {
    GameObject* cam = engine().createObject("FollowCamera");
    cam->transform().setPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    cam->addComponent<SmoothFollow>();
    frames(2);
    EXPECT_EQ(cam->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The search is repeated, and logged, on each frame that has no target.
    EXPECT_EQ(Log::count("targetfinding"), 2u);
}

TEST_F(CameraComponentsTest, CameraFollowRotateKeepsItsOffsetInEitherSpaceAndLooksOrCopies) {
    GameObject* target = engine().createObject("Target");
    target->transform().setPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    target->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    GameObject* cam = engine().createObject("Camera");
    auto* follower = cam->addComponent<CameraFollowRotate>();
    follower->target = target;
    // With the target turned 90 degrees this offset becomes (-2, 1, 0), which added to (5, 0, 0)
    // gives the (3, 1, 0) expected below.
    follower->offsetPosition = glm::vec3(0.0f, 1.0f, -2.0f);
    frames(1);
    // Self: two behind the target along its own forward (+X after the turn).
    expectNear(cam->transform().position(), glm::vec3(3.0f, 1.0f, 0.0f));
    expectNear(cam->transform().forward(), glm::normalize(glm::vec3(2.0f, -1.0f, 0.0f)));

    follower->offsetPositionSpace = CameraFollowRotate::Space::World;
    follower->lookAt = false;
    frames(1);
    expectNear(cam->transform().position(), glm::vec3(5.0f, 1.0f, -2.0f));
    expectNear(cam->transform().forward(), target->transform().forward());

    engine().destroy(target);
    frames(1);
    // Moved by hand after the target is gone: a follower still using the old target would pull the
    // camera away from the origin.
    cam->transform().setPosition(glm::vec3(0.0f));
    frames(1);
    EXPECT_EQ(cam->transform().position(), glm::vec3(0.0f));
}

TEST_F(CameraComponentsTest, BulletRotateSpinsAboutItsForwardAtAThousandDegreesPerGameSecond) {
    GameObject* model = engine().createObject("BulletModel");
    model->transform().setEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
    const glm::vec3 forward = model->transform().forward();
    model->addComponent<bulletRotate>();
    frames(1);
    Time::setTimeScale(0.5f);
    const glm::vec3 up = model->transform().up();
    frames(6);  // 0.05 s of game time: 50 degrees
    expectNear(model->transform().forward(), forward);
    // The spin leaves forward alone, so the angle shows in the up vector. The clamp keeps rounding
    // from pushing the dot product past 1, where acos gives NaN.
    const float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(up, model->transform().up()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 50.0f, 0.01f);
}

TEST_F(CameraComponentsTest, FireOnCopiesTheBulletAtItsPositionWithNoRotation) {
    GameObject* bullet = engine().createTemplate("Shot");
    bullet->transform().setEulerAngles(glm::vec3(10.0f, 20.0f, 30.0f));
    GameObject* muzzle = engine().createObject("Muzzle");
    muzzle->transform().setPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    // Template and muzzle are both turned, so the identity rotation expected of the copy can have
    // come from neither.
    muzzle->transform().setEulerAngles(glm::vec3(0.0f, 45.0f, 0.0f));
    auto* gun = muzzle->addComponent<fireOn>();
    gun->fire();
    EXPECT_EQ(engine().find("Shot"), nullptr) << "fired without a template";
    gun->bullet = bullet;
    gun->fire();
    GameObject* shot = engine().find("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(shot->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(CameraComponentsTest, CamoffSwitchesItsObjectOffAfterTwoAndAHalfGameSeconds) {
    GameObject* cam = engine().createObject("IntroCamera");
    cam->addComponent<camoff>();
    frames(1);
    const double started = Time::time();
    Time::setTimeScale(0.5f);
    ASSERT_TRUE(runUntil([&] { return !cam->activeSelf(); }, 600));
    EXPECT_GE(Time::time() - started, 2.5);
    // At half speed a frame adds 0.5/60 s, so the switch may come at most one such frame late; the
    // 1e-9 absorbs rounding. The wait takes about 300 frames, well inside the 600 allowed.
    EXPECT_LT(Time::time() - started, 2.5 + 0.5 / 60.0 + 1e-9);
}

// The touch controls stay hidden for as long as the object exists after
// being enabled, through disable and enable again.
TEST_F(CameraComponentsTest, ZoomDeactivatorHidesTheTouchRigWhileItsObjectExists) {
    GameObject* rig = engine().createObject("Rivo-Rig");
    GameObject* scope = engine().createObject("ScopeOverlay");
    // Inactive before the component is added, so the frame below leaves the rig showing and the
    // hiding can be tied to the activation.
    scope->setActive(false);
    auto* hider = scope->addComponent<ZoomDeactivator>();
    frames(1);
    EXPECT_TRUE(rig->activeSelf());
    scope->setActive(true);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_EQ(hider->zoomObject.get(), rig);
    scope->setActive(false);
    scope->setActive(true);
    // The rig is itself inactive by now, and the reference to it must still hold after the second
    // enable.
    EXPECT_EQ(hider->zoomObject.get(), rig);
    engine().destroy(scope);
    frames(1);
    EXPECT_TRUE(rig->activeSelf());

    engine().destroy(rig);
    frames(1);
    GameObject* lone = engine().createObject("ScopeOverlay");
    EXPECT_FALSE(lone->addComponent<ZoomDeactivator>()->zoomObject) << "found a rig that is gone";
    // Tears the component down while it holds no rig, so the teardown has to cope with an empty
    // reference.
    engine().destroy(lone);
    frames(1);
}
