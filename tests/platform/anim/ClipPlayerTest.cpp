/*
 * Checks how a clip player moves clip time and weight forward and writes the resulting pose to a
 * child called "Part". The tests add clips to the fixture's player, start them, run whole frames
 * and then compare time, weight and position. A frame is 0.1 s of game time, so five frames take a
 * 1 s clip to 0.5. Clips from ramp() move x from 0 to 1 over their length, which lets x stand for
 * the normalised time; those from still() hold one pose.
 */
#include <functional>
#include <string>

#include "AnimTestSupport.h"
#include "platform/core/Time.h"

using platform::GameObject;
using platform::Time;
using platform::Transform;
using platform::anim::ClipPlayer;
using platform::anim::PlayMode;
using platform::anim::WrapMode;

namespace {

// One checkpoint of the fade. Times are normalised, so the same 0.1 s is 0.1 for the 1 s clip A
// and 0.05 for the 2 s clip B.
struct FadeRow {
    int frames;  // since the cross-fade began
    float weightA;
    float weightB;
    double timeA;
    double timeB;
    bool playingA;
};

// The fade takes 0.4 s, or four frames, so 0.25 of weight passes from A to B in a frame. A keeps
// running from 0.5 while it fades; in the fourth frame it reaches weight 0, stops and reads time 0
// instead of 0.9.
TEST_F(AnimTest, CrossFadeMovesWeightsLinearlyAndBlendsThePose) {
    player->addClip(still("A", {1, 0, 0}, 0.0f, 1.0f));
    player->addClip(still("B", {0, 2, 0}, 90.0f, 2.0f));
    player->play("A");
    frames(5);
    player->crossFade("B", 0.4f);
    const FadeRow rows[] = {
        {0, 1.0f, 0.0f, 0.5, 0.0, true},  {1, 0.75f, 0.25f, 0.6, 0.05, true},
        {2, 0.5f, 0.5f, 0.7, 0.1, true},  {3, 0.25f, 0.75f, 0.8, 0.15, true},
        {4, 0.0f, 1.0f, 0.0, 0.2, false},  // faded out: stopped, rewound
        {6, 0.0f, 1.0f, 0.0, 0.3, false},
    };
    // Rows count frames from the start of the fade, so the loop runs just the difference to the
    // row before: 0, 1, 1, 1, 1, 2. The rows must stay in ascending order.
    int done = 0;
    for (const FadeRow& r : rows) {
        frames(r.frames - done);
        done = r.frames;
        SCOPED_TRACE("frame " + std::to_string(r.frames));
        EXPECT_NEAR(player->weight("A"), r.weightA, 1e-5);
        EXPECT_NEAR(player->weight("B"), r.weightB, 1e-5);
        EXPECT_NEAR(player->normalisedTime("A"), r.timeA, 1e-5);
        EXPECT_NEAR(player->normalisedTime("B"), r.timeB, 1e-5);
        EXPECT_EQ(player->isPlaying("A"), r.playingA);
        EXPECT_TRUE(player->isPlaying("B"));
        // Weights sum to 1: positions average, rotations slerp (same axis: the yaw averages).
        const glm::vec3 expected = r.weightA * glm::vec3(1, 0, 0) + r.weightB * glm::vec3(0, 2, 0);
        // At frame 1 this is 0.75 * (1, 0, 0) + 0.25 * (0, 2, 0) = (0.75, 0.5, 0), and the yaw
        // below is 22.5 degrees.
        EXPECT_NEAR(glm::distance(partPosition(), expected), 0.0f, 1e-4f);
        EXPECT_NEAR(Transform::toEuler(part->transform().localRotation()).y, 90.0f * r.weightB, 1e-2f);
    }
}

// With no other clip, the rest pose takes the missing weight: after one of four frames x is 0.25 *
// 2 = 0.5. On a higher layer the weight sets how much of the layer below is covered: at 0.5, z
// lies halfway between A's 0 and Over's 4.
TEST_F(AnimTest, FadingInFromNothingStartsAtTheRestPoseAndLayersCoverByWeight) {
    player->addClip(still("A", {2, 5, 0}));
    player->crossFade("A", 0.4f);
    frames(1);
    EXPECT_NEAR(partPosition().x, 0.5f, 1e-4f) << "a quarter of the way from the rest pose";
    frames(3);
    EXPECT_NEAR(partPosition().x, 2.0f, 1e-4f);

    player->addClip(still("Over", {2, 5, 4})).setLayer(1);
    player->play("Over");  // another layer: A keeps playing
    player->setWeight("Over", 0.5f);
    frames(1);
    EXPECT_TRUE(player->isPlaying("A"));
    EXPECT_NEAR(glm::distance(partPosition(), glm::vec3(2, 5, 2)), 0.0f, 1e-4f);

    // StopAll reaches across layers, where the plain play() above left A running.
    player->play("Over", PlayMode::StopAll);
    EXPECT_FALSE(player->isPlaying("A"));
}

struct QueueCase {
    const char* name;
    WrapMode currentMode;
};

class QueueTest : public AnimTest, public ::testing::WithParamInterface<QueueCase> {};

// The current clip lasts 0.5 s, so it still plays after four frames and hands over in the fifth.
// Loop and ClampForever would go on by themselves; there it is the queued clip that ends them.
TEST_P(QueueTest, QueuedClipStartsWhenTheCurrentOneEnds) {
    player->addClip(ramp("Current", 0.5f, GetParam().currentMode));
    player->addClip(ramp("Next", 1.0f, WrapMode::Once));
    player->play("Current");
    EXPECT_TRUE(player->playQueued("Next"));
    frames(4);
    EXPECT_TRUE(player->isPlaying("Current"));
    EXPECT_FALSE(player->isPlaying("Next"));
    frames(1);  // 0.5 s: the current clip ends (Once), completes a pass (Loop) or reaches its end (Clamp)
    EXPECT_FALSE(player->isPlaying("Current"));
    EXPECT_TRUE(player->isPlaying("Next"));
    // The new clip starts at 0 in the frame of the hand-over and advances from the next frame on.
    EXPECT_NEAR(player->normalisedTime("Next"), 0.0, 1e-6);
    frames(1);
    EXPECT_NEAR(player->normalisedTime("Next"), 0.1, 1e-5);
    EXPECT_NEAR(partPosition().x, 0.1f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, QueueTest,
                         ::testing::Values(QueueCase{"Once", WrapMode::Once},
                                           QueueCase{"Loop", WrapMode::Loop},
                                           QueueCase{"ClampForever", WrapMode::ClampForever}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(AnimTest, QueuedClipPlaysAtOnceWhenNothingPlaysAndPlayClearsTheQueue) {
    player->addClip(ramp("A", 0.5f, WrapMode::Once));
    player->addClip(ramp("B", 0.5f, WrapMode::Once));
    player->playQueued("B");
    EXPECT_TRUE(player->isPlaying("B"));
    player->playQueued("A");
    player->play("B");  // an explicit play drops what was queued
    // Eight frames are 0.8 s. B ends at 0.5 s; had A stayed in the queue, it would run from 0.5 to
    // 1.0 s and still be playing here.
    frames(8);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->playQueued("Missing"));
}

struct WrapCase {
    const char* name;
    WrapMode mode;
    bool playingAfter;
    // Normalised time is not folded back into 0..1 for Loop: 0.6 s of a 0.4 s clip reads 1.5,
    // while the pose is that of 0.5.
    double timeAfter;
    float xAfter;  // the pose last written
};

class WrapTest : public AnimTest, public ::testing::WithParamInterface<WrapCase> {};

// The three modes agree at 0.2 s and part after the end. Once rewinds the time to 0 but leaves x
// at 1, so time and pose need separate checks.
TEST_P(WrapTest, WrapModeDecidesWhatHappensAtTheEnd) {
    const WrapCase& c = GetParam();
    player->addClip(ramp("R", 0.4f, c.mode));
    player->play("R");
    frames(2);
    EXPECT_NEAR(player->normalisedTime("R"), 0.5, 1e-5);
    EXPECT_NEAR(partPosition().x, 0.5f, 1e-4f);
    frames(4);  // 0.6 s of a 0.4 s clip
    EXPECT_EQ(player->isPlaying("R"), c.playingAfter);
    EXPECT_NEAR(player->normalisedTime("R"), c.timeAfter, 1e-5);
    EXPECT_NEAR(partPosition().x, c.xAfter, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrapTest,
    ::testing::Values(WrapCase{"OnceStopsRewoundAtItsEndPose", WrapMode::Once, false, 0.0, 1.0f},
                      WrapCase{"LoopCountsPasses", WrapMode::Loop, true, 1.5, 0.5f},
                      WrapCase{"ClampForeverHoldsTheEnd", WrapMode::ClampForever, true, 1.0, 1.0f}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(AnimTest, PlayKeepsAPlayingStateGoingAndStopRewindsLeavingThePose) {
    player->addClip(ramp("R", 1.0f, WrapMode::Once));
    player->play("R");
    frames(3);
    for (int i = 0; i < 2; ++i) {
        player->play("R");  // every frame, as the rifle does during its bolt cycle
        frames(1);
    }
    // Three frames plus two give 0.5; a play() that restarted the clip would leave 0.1.
    EXPECT_NEAR(player->normalisedTime("R"), 0.5, 1e-5);
    player->setSpeed("R", 2.0f);
    frames(1);
    EXPECT_NEAR(player->normalisedTime("R"), 0.7, 1e-5);
    player->stop("R");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->normalisedTime("R"), 0.0);
    frames(2);
    EXPECT_NEAR(partPosition().x, 0.7f, 1e-4f) << "a stopped clip leaves its last pose";
    // A time set on a stopped clip survives play(), and sample() writes its pose without a frame
    // going by.
    player->setNormalisedTime("R", 0.25);
    player->play("R");
    player->sample();
    EXPECT_NEAR(partPosition().x, 0.25f, 1e-4f);
}

struct FreezeCase {
    const char* name;
    // Takes the base fixture because FreezeTest is declared below and needs this struct as its
    // parameter type. The table's lambdas cast back to FreezeTest, which holds because the test
    // passes itself.
    std::function<void(AnimTest&, bool frozen)> apply;
};

class FreezeTest : public AnimTest, public ::testing::WithParamInterface<FreezeCase> {
public:
    ClipPlayer* playerOf() { return player; }
    GameObject* modelOf() { return model; }
};

// In a frame R gains 0.05 of its 2 s and S gains 0.1 of weight. Ten frozen frames would complete
// the 1 s fade if they counted.
TEST_P(FreezeTest, NothingAdvancesWhileFrozen) {
    player->addClip(ramp("R", 2.0f, WrapMode::Loop));
    player->addClip(ramp("S", 2.0f, WrapMode::Loop));
    player->play("R");
    frames(3);
    player->crossFade("S", 1.0f);
    frames(1);
    const double time = player->normalisedTime("R");
    const float weight = player->weight("S");
    const float x = partPosition().x;
    GetParam().apply(*this, true);
    frames(10);
    // Compared exactly, since a frozen frame must not change the values even by rounding.
    EXPECT_EQ(player->normalisedTime("R"), time);
    EXPECT_EQ(player->weight("S"), weight);
    EXPECT_EQ(partPosition().x, x);
    GetParam().apply(*this, false);
    frames(1);
    // The first frame after release adds one frame's worth; the frozen time is not made up.
    EXPECT_NEAR(player->normalisedTime("R"), time + 0.05, 1e-5);
    EXPECT_NEAR(player->weight("S"), weight + 0.1f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreezeTest,
    ::testing::Values(
        FreezeCase{"TimeScaleZero", [](AnimTest&, bool f) { Time::setTimeScale(f ? 0.0f : 1.0f); }},
        FreezeCase{"PlayerDisabled",
                   [](AnimTest& test, bool f) { static_cast<FreezeTest&>(test).playerOf()->setEnabled(!f); }},
        FreezeCase{"ObjectInactive",
                   [](AnimTest& test, bool f) { static_cast<FreezeTest&>(test).modelOf()->setActive(!f); }}),
    [](const auto& item) { return std::string(item.param.name); });

struct CullCase {
    const char* name;
    platform::anim::CullingType type;
    bool poseWhileCulled;
};

class CullTest : public AnimTest, public ::testing::WithParamInterface<CullCase> {};

// Out of view, time always runs on; only BasedOnRenderers skips the pose.
TEST_P(CullTest, AnObjectNotDrawnKeepsItsClipTime) {
    const CullCase& c = GetParam();
    player->setCullingType(c.type);
    player->addClip(ramp("R", 1.0f, WrapMode::Loop));
    player->play("R");
    frames(2);
    player->setCulled(true);
    frames(3);
    EXPECT_NEAR(player->normalisedTime("R"), 0.5, 1e-5);
    // Culling begins at 0.2, so a skipped pose stays there while the clip time reaches 0.5. Once
    // back in view, the next frame writes 0.6 directly.
    EXPECT_NEAR(partPosition().x, c.poseWhileCulled ? 0.5f : 0.2f, 1e-4f);
    player->setCulled(false);
    frames(1);
    EXPECT_NEAR(partPosition().x, 0.6f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CullTest,
    ::testing::Values(CullCase{"AlwaysAnimate", platform::anim::CullingType::AlwaysAnimate, true},
                      CullCase{"BasedOnRenderers", platform::anim::CullingType::BasedOnRenderers, false}),
    [](const auto& item) { return std::string(item.param.name); });

// A copy has to look up "Part" among its own children, not keep the child the original had found.
// Different times, 0.3 and 0.8 after the shared frame, show the two parts moving apart, and the
// copy goes on after the original is destroyed.
TEST_F(AnimTest, CopiesAnimateTheirOwnChildren) {
    player->addClip(ramp("R", 1.0f, WrapMode::Loop));
    player->play("R");
    frames(2);  // the original has resolved "Part"
    GameObject* copy = engine().instantiate(*model);
    GameObject* copyPart = &copy->transform().find("Part")->gameObject();
    copy->getComponent<ClipPlayer>()->setNormalisedTime("R", 0.7);
    frames(1);
    EXPECT_NEAR(partPosition().x, 0.3f, 1e-4f);
    EXPECT_NEAR(copyPart->transform().localPosition().x, 0.8f, 1e-4f);
    engine().destroy(model);
    frames(2);
    EXPECT_NEAR(copyPart->transform().localPosition().x, 0.0f, 1e-4f);  // 1.0 wraps to 0
}

TEST_F(AnimTest, DefaultClipPlaysAutomaticallyAtStart) {
    player->addClip(ramp("First", 1.0f, WrapMode::Loop));
    player->addClip(ramp("Second", 1.0f, WrapMode::Loop));
    // The first clip added becomes the default; adding a second does not replace it.
    EXPECT_EQ(player->clip(), "First");
    frames(1);
    EXPECT_TRUE(player->isPlaying("First"));
    player->setClip("Second");
    player->play();
    EXPECT_TRUE(player->isPlaying("Second"));
    EXPECT_FALSE(player->isPlaying("First"));
}

}  // namespace
