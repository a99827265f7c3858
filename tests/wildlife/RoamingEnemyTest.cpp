/*
 * Drives an Enemy component frame by frame and checks its choices of target, duration and state,
 * and how it then turns, runs, falls, finds the ground and fades its clips. Decisions come from
 * the shared Random generator, so a test that needs a known outcome seeds it just before spawning
 * and lets the first frame consume the draws. Later checks mostly run fewer frames than the
 * shortest decision lasts, which keeps target and state fixed while motion is measured. The ground
 * comes from the roaming helpers, and a test that lays none leaves the animal nothing to land on.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "RoamingGround.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"
#include "wildlife/Enemy.h"

using platform::GameObject;
using platform::Random;

namespace {

struct Decision {
    int x, z, timethink, state;
};

// The draws of one decision, in the order the animal makes them.
Decision draw() {
    // Statement order is the contract here: swapping two draws would hand each field a different
    // value from the same seed and break the comparison with the animal.
    Decision d;
    d.x = Random::range(-200, 200);
    d.z = Random::range(-200, 200);
    d.timethink = Random::range(100, 500);
    d.state = Random::range(0, 2);
    return d;
}

// The first seed from which the first decision picks state.
std::uint64_t seedFor(int state) {
    // The loop has no upper limit, so state must be one that draw() can yield, 0 or 1. The
    // generator is left past the draws of the match, so callers seed again with the returned
    // value.
    for (std::uint64_t s = 1;; ++s) {
        Random::seed(s);
        if (draw().state == state) return s;
    }
}

// Angle in radians between the facing and the direction to target, both flattened to the ground
// plane so a height difference does not count. The target must not lie straight above or below, as
// a zero vector cannot be normalised.
float headingError(const platform::Transform& t, const glm::vec3& target) {
    const glm::vec3 f = t.forward();
    const glm::vec3 to =
        glm::normalize(glm::vec3(target.x - t.position().x, 0.0f, target.z - t.position().z));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return std::acos(std::clamp(glm::dot(glm::normalize(glm::vec3(f.x, 0.0f, f.z)), to), -1.0f, 1.0f));
}

class RoamingEnemyTest : public EngineTest {
protected:
    // With capsule false the object gets no collider at all. Position and capsule are in place
    // before the Enemy is added.
    Enemy* spawn(const glm::vec3& at, bool capsule) {
        GameObject* o = engine().createObject("Animal");
        o->transform().setPosition(at);
        if (capsule) roaming::addCapsule(*o);
        return o->addComponent<Enemy>();
    }
};

TEST_F(RoamingEnemyTest, TheFirstFrameDecidesWithTheDrawsInOrderThenTheTimerCountsFrames) {
    Random::seed(7);
    const Decision expected = draw();
    // draw() advanced the generator, so it is rewound for the animal to repeat the same four
    // draws.
    Random::seed(7);
    Enemy* e = spawn({3.0f, 12.5f, -4.0f}, false);
    ASSERT_EQ(e->timethink, 0);
    frames(1);
    EXPECT_EQ(e->targetPosition, glm::vec3(expected.x, 12.5f, expected.z));
    EXPECT_EQ(e->timethink, expected.timethink);
    EXPECT_EQ(e->currentState(), expected.state);

    const glm::vec3 target = e->targetPosition;
    frames(5);
    EXPECT_EQ(e->timethink, expected.timethink - 5);
    EXPECT_EQ(e->targetPosition, target);
}

TEST_F(RoamingEnemyTest, TargetsLieOnTheIntegerGridOfTheMapAtTheAnimalsOwnHeight) {
    Enemy* e = spawn({0.0f, 7.25f, 0.0f}, false);
    std::set<int> xs, zs, states;
    // Both start outside the drawn range of 100 to 499, so the first decision replaces them.
    float minTime = 1000.0f, maxTime = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // An expired timer forces a new decision on the next frame, giving one sample per pass.
        // Each range has 400 values, so 4000 uniform draws miss a given end only about once in
        // 22,000 runs.
        e->timethink = 0;
        frames(1);
        const glm::vec3 t = e->targetPosition;
        ASSERT_EQ(t.x, std::floor(t.x));
        ASSERT_EQ(t.z, std::floor(t.z));
        ASSERT_GE(t.x, -200.0f);
        ASSERT_LE(t.x, 199.0f);
        ASSERT_GE(t.z, -200.0f);
        ASSERT_LE(t.z, 199.0f);
        ASSERT_EQ(t.y, e->transform().position().y);
        xs.insert(static_cast<int>(t.x));
        zs.insert(static_cast<int>(t.z));
        states.insert(e->currentState());
        minTime = std::min(minTime, e->timethink);
        maxTime = std::max(maxTime, e->timethink);
    }
    // Both ends of each range are reached.
    EXPECT_EQ(*xs.begin(), -200);
    EXPECT_EQ(*xs.rbegin(), 199);
    EXPECT_EQ(*zs.begin(), -200);
    EXPECT_EQ(*zs.rbegin(), 199);
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_EQ(minTime, 100.0f);
    EXPECT_EQ(maxTime, 499.0f);
}

// The decision timer takes the time scale off at each frame: a kill-cam's
// slow motion does not make the animal re-decide while the bullet flies.
TEST_F(RoamingEnemyTest, TheDecisionTimerCountsFramesScaledByTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        float counted;
    };
    // The expected count is scale times frames, for example 0.5 * 10 = 5. Every count stays far
    // below 100, so no case reaches a second decision.
    const Case cases[] = {{1.0f, 5, 5.0f}, {0.5f, 10, 5.0f}, {0.01f, 100, 1.0f}, {0.0f, 30, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Random::seed(3);
        Enemy* e = spawn({0.0f, 0.0f, 0.0f}, false);
        frames(1);
        const float start = e->timethink;
        const glm::vec3 target = e->targetPosition;
        platform::Time::setTimeScale(c.scale);
        frames(c.frames);
        // The scale is global, so it goes back to 1 before the clean-up frame and the next case's
        // first decision.
        platform::Time::setTimeScale(1.0f);
        EXPECT_NEAR(e->timethink, start - c.counted, 1e-3f);
        EXPECT_EQ(e->targetPosition.x, target.x);
        EXPECT_EQ(e->targetPosition.z, target.z);
        engine().destroy(&e->gameObject());
        frames(1);
    }
}

TEST_F(RoamingEnemyTest, AnIdleAnimalTurnsButDoesNotMoveSidewaysAndStillFalls) {
    Random::seed(seedFor(1));
    // No floor is laid, so the height must drop on every one of the 40 frames. Together with the
    // first frame that is 41, too few for a new decision to change the target.
    Enemy* e = spawn({10.0f, 50.0f, -20.0f}, true);
    frames(1);
    ASSERT_EQ(e->currentState(), 1);
    const platform::Transform& t = e->transform();
    float error = headingError(t, e->targetPosition);
    float y = t.position().y;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        EXPECT_EQ(e->currentMoveDirection().x, 0.0f);
        EXPECT_EQ(e->currentMoveDirection().z, 0.0f);
        EXPECT_NEAR(t.position().x, 10.0f, 1e-4f);
        EXPECT_NEAR(t.position().z, -20.0f, 1e-4f);
        EXPECT_LT(t.position().y, y) << "frame " << i;
        const float now = headingError(t, e->targetPosition);
        // The slack allows for rounding once the turn has almost converged; otherwise the error
        // may only shrink.
        EXPECT_LT(now, error + 1e-5f);
        error = now;
        y = t.position().y;
    }
    EXPECT_LT(error, 0.2f);
    EXPECT_LT(e->fallVelocity(), 0.0f);
}

TEST_F(RoamingEnemyTest, ARunningAnimalHeadsForItsTargetAtItsSpeed) {
    roaming::layFloor(engine());
    Random::seed(seedFor(0));
    Enemy* e = spawn({0.0f, 0.0f, 0.0f}, true);
    frames(1);
    ASSERT_EQ(e->currentState(), 0);
    const glm::vec3 target = e->targetPosition;
    // Measured from the spawn point, not from where the first frame left the animal.
    const float before = glm::distance(glm::vec2(target.x, target.z), glm::vec2(0.0f));
    frames(90);  // under the 100 frames of the shortest decision
    const glm::vec3 p = e->transform().position();
    const float after = glm::distance(glm::vec2(target.x, target.z), glm::vec2(p.x, p.z));
    // About 1.5 s at Speed 3, less the first frames of steering.
    EXPECT_GT(before - after, 3.5f);
    // At 60 frames a second, 91 frames at speed 3 cover at most 4.55, just inside this limit.
    EXPECT_LT(before - after, 4.6f);
    EXPECT_LT(headingError(e->transform(), target), 0.05f);
    EXPECT_TRUE(e->grounded());
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
}

TEST_F(RoamingEnemyTest, WithoutAColliderItIsNeverGroundedAndItsFallSpeedGrowsWithoutBound) {
    roaming::layFloor(engine(), 0.0f);
    Enemy* e = spawn({0.0f, 0.05f, 0.0f}, false);
    const float dt = 1.0f / 60.0f;
    for (int n = 1; n <= 600; ++n) {
        frames(1);
        ASSERT_FALSE(e->grounded());
        ASSERT_FALSE(e->GroundChecking());
        // The speed gains 1.5 per frame, reaching -90 after 60 frames and -900 after 600. The
        // tolerance widens with n because rounding errors add up.
        ASSERT_NEAR(e->fallVelocity(), -90.0f * dt * static_cast<float>(n), 1e-3f * static_cast<float>(n));
    }
    EXPECT_LT(e->fallVelocity(), -899.0f);
}

struct RayCase {
    float centreHeight;  // of the collider's bounds above the floor
    float distanceToGround;
    bool grounded;
};

class GroundRay : public RoamingEnemyTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(GroundRay, WithoutAMoverTheRayFromTheBoundsCentreReachesDistanceToGroundPlusATenth) {
    const RayCase c = GetParam();
    // The floor lies on layer 2, which default rays skip: this ray sees every layer.
    roaming::layFloor(engine(), 0.0f, 2);
    GameObject* o = engine().createObject("Animal");
    // The box is offset 1 above its object, so lowering the object by 1 puts the bounds' centre at
    // centreHeight over the floor's top at 0.
    o->transform().setPosition({0.0f, c.centreHeight - 1.0f, 0.0f});
    o->addComponent<platform::physics::BoxCollider>(glm::vec3(0.1f), glm::vec3(0.0f, 1.0f, 0.0f));
    Enemy* e = o->addComponent<Enemy>();
    e->DistanceToGround = c.distanceToGround;
    EXPECT_EQ(e->GroundChecking(), c.grounded);
}

// The reach is distanceToGround + 0.1. At 0.1 it is 0.2, which hits from 0.15 and misses from
// 0.25; at 0.4 it is 0.5, which hits from 0.25 and misses from 0.55.
INSTANTIATE_TEST_SUITE_P(Roaming, GroundRay,
                         ::testing::Values(RayCase{0.15f, 0.1f, true}, RayCase{0.25f, 0.1f, false},
                                           RayCase{0.25f, 0.4f, true}, RayCase{0.55f, 0.4f, false}));

TEST_F(RoamingEnemyTest, ItWandersWithinTheMapAndStaysOnTheGroundOverHills) {
    roaming::layHills(engine());
    const glm::vec3 start(30.0f, roaming::hills(30.0f, -40.0f) + 1.0f, -40.0f);
    Enemy* e = spawn(start, true);
    e->Speed = 6.0f;
    const platform::Transform& t = e->transform();
    frames(60);  // lands
    int grounded = 0, checked = 0;
    float travelled = 0.0f;
    glm::vec3 last = t.position();
    for (int i = 0; i < 3000; ++i) {
        frames(1);
        const glm::vec3 p = t.position();
        ASSERT_LE(std::abs(p.x), roaming::kHalfMap) << "frame " << i;
        ASSERT_LE(std::abs(p.z), roaming::kHalfMap) << "frame " << i;
        // Feet on the surface, give or take the capsule's skin and the slope.
        ASSERT_NEAR(p.y, roaming::hills(p.x, p.z), 0.2f) << "frame " << i << " at " << p.x << ", " << p.z;
        // Sums the path walked, not the distance from the start, so doubling back still counts.
        travelled += glm::distance(glm::vec2(p.x, p.z), glm::vec2(last.x, last.z));
        last = p;
        ++checked;
        if (e->grounded()) ++grounded;
    }
    // Integer arithmetic: 3000 * 95 / 100 is 2850, so at least 2851 frames must be grounded.
    EXPECT_GT(grounded, checked * 95 / 100);
    EXPECT_GT(travelled, 50.0f);
}

TEST_F(RoamingEnemyTest, ItCrossFadesItsPosesOnItsOwnClipPlayerOrOnMyself) {
    for (bool onOther : {false, true}) {
        Random::seed(seedFor(0));
        GameObject* model = engine().createObject("Model");
        auto* clips = model->addComponent<platform::anim::ClipPlayer>();
        for (const char* name : {"Run", "Idle"}) {
            clips->addClip(platform::anim::AnimationClip(name, 1.0f, platform::anim::WrapMode::Loop,
                                                         [](float, platform::anim::ClipPose&) {}));
        }
        // With automatic play off, a clip heard as playing below was started by the Enemy.
        clips->setPlayAutomatically(false);
        GameObject* o = onOther ? engine().createObject("Animal") : model;
        Enemy* e = o->addComponent<Enemy>();
        // Set before the first frame, since that frame already decides and starts a clip.
        if (onOther) e->Myself = model;
        frames(1);
        ASSERT_EQ(e->currentState(), 0);
        EXPECT_TRUE(clips->isPlaying("Run")) << onOther;
        frames(30);
        EXPECT_FALSE(clips->isPlaying("Idle")) << onOther;
        EXPECT_FLOAT_EQ(clips->weight("Run"), 1.0f) << onOther;
        engine().destroy(model);
        // Without a separate animal, o is the model itself and has already been destroyed.
        if (onOther) engine().destroy(o);
        frames(1);
    }
}

}  // namespace
