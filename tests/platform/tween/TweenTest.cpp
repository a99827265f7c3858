#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::Time;
using platform::Transform;
using platform::tween::Easing;
using platform::tween::Tween;
using platform::tween::TweenHandle;
using platform::tween::TweenSystem;

namespace {

// 0.1 s frames: a 0.5 s tween takes exactly five.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{true, 0.1f});
        parent = engine().createObject("Rig");
        parent->transform().setPosition({10, 0, 0});
        object = engine().createObject("Camera", parent);
    }
    Transform& tf() { return object->transform(); }

    GameObject* parent = nullptr;
    GameObject* object = nullptr;
};

float yawOf(const glm::quat& q) { return Transform::toEuler(q).y; }

struct MoveCase {
    const char* name;
    std::function<TweenHandle(GameObject&)> start;
    std::function<glm::vec3(GameObject&)> read;
    glm::vec3 from;
    glm::vec3 to;
    Easing easing;
};

class MoveTest : public TweenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, StepsFromTheFirstFrameAndArrivesAtTheDuration) {
    const MoveCase& c = GetParam();
    tf().setPosition({10, 0, 0});
    int completed = 0;
    c.start(*object).onComplete([&] { ++completed; });
    EXPECT_EQ(c.read(*object), c.from) << "nothing moves before the animate pass";
    engine().runFrame();
    const glm::vec3 firstStep = c.from + (c.to - c.from) * platform::tween::ease(c.easing, 0.2f);
    EXPECT_NEAR(glm::distance(c.read(*object), firstStep), 0.0f, 1e-4f) << "no snapping";
    frames(3);
    EXPECT_GT(glm::distance(c.read(*object), c.to), 1e-3f);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(c.read(*object), c.to) << "exactly on the target at the duration";
    EXPECT_EQ(completed, 1);
    frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::isTweening(*object));
}

const auto worldPos = [](GameObject& o) { return o.transform().position(); };
const auto localPos = [](GameObject& o) { return o.transform().localPosition(); };

INSTANTIATE_TEST_SUITE_P(
    Table, MoveTest,
    ::testing::Values(MoveCase{"MoveToWorld",
                               [](GameObject& o) {
                                   return Tween::moveTo(o, {20, 5, 0}, 0.5f);
                               },
                               worldPos,
                               {10, 0, 0},
                               {20, 5, 0},
                               Easing::Linear},
                      MoveCase{"MoveToLocal",
                               [](GameObject& o) {
                                   return Tween::moveTo(o, {0, 0, 4}, 0.5f, Easing::Linear, true);
                               },
                               localPos,
                               {0, 0, 0},
                               {0, 0, 4},
                               Easing::Linear},
                      MoveCase{"MoveByEased",
                               [](GameObject& o) {
                                   return Tween::moveBy(o, {0, -2, 0}, 0.5f, Easing::OutQuad);
                               },
                               worldPos,
                               {10, 0, 0},
                               {10, -2, 0},
                               Easing::OutQuad}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(TweenTest, TimeScaleZeroHoldsATweenAndSlowMotionStretchesIt) {
    Tween::moveTo(*object, {20, 0, 0}, 0.5f);
    engine().runFrame();
    const glm::vec3 held = tf().position();
    Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(tf().position(), held);
    Time::setTimeScale(0.5f);
    frames(4);  // 0.4 s of real time, 0.2 s of game time
    EXPECT_NEAR(tf().position().x, 16.0f, 1e-4f);
    Time::setTimeScale(1.0f);
    frames(2);
    EXPECT_EQ(tf().position(), glm::vec3(20, 0, 0));
}

struct ArcCase {
    const char* name;
    float fromYaw;
    float toYaw;
    float midYaw;  // at half the duration
};

class ArcTest : public TweenTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcTest, RotationTakesTheShortestArc) {
    const ArcCase& c = GetParam();
    tf().setEulerAngles({0, c.fromYaw, 0});
    Tween::rotateTo(*object, glm::vec3(0, c.toYaw, 0), 1.0f);
    frames(5);
    float mid = yawOf(tf().rotation());
    if (mid > 359.99f) mid -= 360.0f;
    EXPECT_NEAR(mid, c.midYaw, 1e-2f);
    frames(5);
    EXPECT_NEAR(glm::abs(glm::dot(tf().rotation(), Transform::euler({0, c.toYaw, 0}))), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, ArcTest,
                         ::testing::Values(ArcCase{"AcrossZeroUp", 350, 10, 0},
                                           ArcCase{"AcrossZeroDown", 10, 350, 0},
                                           ArcCase{"Plain", 30, 90, 60}, ArcCase{"BackHome", 200, 0, 280}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(TweenTest, LookAtEndsFacingThePointFromWhereTheObjectIsThen) {
    tf().setPosition({0, 0, 0});
    // A move runs beside a turn; tweens step in start order, so the turn
    // aims from where this frame's move put the object.
    Tween::moveTo(*object, {0, 0, 10}, 0.5f);
    Tween::lookAt(*object, {5, 0, 5}, 0.5f);
    frames(5);
    EXPECT_EQ(tf().position(), glm::vec3(0, 0, 10));
    EXPECT_NEAR(glm::distance(tf().forward(), glm::normalize(glm::vec3(5, 0, -5))), 0.0f, 1e-4f);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneWithoutItsCallback) {
    bool firstDone = false;
    bool secondDone = false;
    const TweenHandle first = Tween::moveTo(*object, {20, 0, 0}, 0.5f).onComplete([&] { firstDone = true; });
    const TweenHandle turn = Tween::rotateTo(*object, glm::vec3(0, 90, 0), 0.5f);
    engine().runFrame();
    const TweenHandle second =
        Tween::moveTo(*object, {10, 8, 0}, 0.2f).onComplete([&] { secondDone = true; });
    EXPECT_FALSE(first.running());
    EXPECT_TRUE(turn.running());
    frames(2);
    EXPECT_EQ(tf().position(), glm::vec3(10, 8, 0));
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(second.running());
    EXPECT_TRUE(turn.running());
    EXPECT_EQ(Tween::cancel(*object), 1);
    EXPECT_FALSE(Tween::cancel(turn.id()));
}

TEST_F(TweenTest, RemovedObjectEndsItsTweensAndCancelStopsWhereItIs) {
    bool done = false;
    Tween::moveTo(*object, {20, 0, 0}, 0.5f).onComplete([&] { done = true; });
    Tween::lookAt(*object, {0, 10, 0}, 0.5f);
    GameObject* other = engine().createObject("Other");
    const TweenHandle kept = Tween::moveBy(*other, {1, 0, 0}, 0.5f);
    engine().runFrame();
    engine().destroy(parent);
    frames(6);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine().system<TweenSystem>()->count(), 0u);

    const TweenHandle again = Tween::moveBy(*other, {0, 1, 0}, 1.0f);
    EXPECT_FALSE(kept.running());
    frames(2);
    again.cancel();
    const glm::vec3 at = other->transform().position();
    frames(2);
    EXPECT_EQ(other->transform().position(), at);
    EXPECT_NEAR(at.y, 0.2f, 1e-4f);
}

TEST_F(TweenTest, CompletionMayChainATweenThatStartsNextFrame) {
    tf().setPosition({0, 0, 0});
    const platform::ObjectRef self = object->ref();
    Tween::moveTo(*object, {1, 0, 0}, 0.1f).onComplete([self] {
        if (self) Tween::moveTo(*self, {1, 1, 0}, 0.2f);
    });
    engine().runFrame();
    EXPECT_EQ(tf().position(), glm::vec3(1, 0, 0));
    engine().runFrame();
    EXPECT_NEAR(tf().position().y, 0.5f, 1e-5f);
    Tween::moveTo(*object, {3, 3, 3}, 0.0f);
    engine().runFrame();
    EXPECT_EQ(tf().position(), glm::vec3(3, 3, 3)) << "zero duration arrives at the next animate pass";
}

}  // namespace
