// The bullet-borne detectors of a follow shot, each on its own in a still
// world: one probe facing +Z at eye height and one thing ahead of it.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Normal.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/bulletRayHit.h"
#include "rifle/bulletRayHit1.h"
#include "rifle/bulletRayHit2.h"
#include "rifle/follow.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

// Counts the physics steps run, so that a case waits for whole steps.
class StepCounter : public platform::ComponentOf<StepCounter> {
public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

// Staged is bulletRayHit, Near40 is bulletRayHit1 and Near10 is bulletRayHit2; the numbers are the
// reach of their rays.
enum class Detector { Staged, Near40, Near10 };
// Zone and Wall are the same box, and only the Hit_Normal on the zone tells them apart.
enum class Ahead { Nothing, Zone, Wall };

// One row of the table: what stands ahead, the flags before the steps and the state expected after
// them. The defaults describe a detector that runs with the kill-cam on and changes nothing, so a
// row names just what differs.
struct DetectorCase {
    const char* name;
    Detector detector;
    Ahead ahead;
    // Measured to the centre of the box, so the ray meets its near face a little sooner. Unused
    // when nothing is placed.
    float distance;
    // Flags the detector already holds when the step runs.
    bool firstDetecte = false;
    bool runningDetect = false;
    bool hitTarget = false;
    bool followBefore = true;
    // After the steps.
    bool followAfter = true;
    bool detachAfter = false;
    float slowMotion = 0.0f;  // the factor asked of the time manager; 0 for none
    bool firstDetecteAfter = false;
    bool runningDetectAfter = false;
    bool hitTargetAfter = false;
};

class DetectorWorld : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* keeper = engine().createObject("bulletDetector");
        time_ = keeper->addComponent<TimeManager>();
        // The detector component needs its time manager wired by hand; without one a slow-motion
        // request is dropped and the rows expecting a factor would fail.
        keeper->addComponent<bulletDetector>()->time = time_;
        counter_ = keeper->addComponent<StepCounter>();
        probe_ = engine().createObject("Bullet");
        probe_->transform().setPosition({0.0f, 1.6f, 0.0f});
    }

    void place(Ahead ahead, float distance) {
        if (ahead == Ahead::Nothing) return;
        GameObject* o = engine().createObject(ahead == Ahead::Zone ? "Zone" : "Wall");
        // Same height as the probe and straight along +Z, so a level ray from the probe meets the
        // middle of the box.
        o->transform().setPosition({0.0f, 1.6f, distance});
        o->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f, 1.0f, 0.2f));
        if (ahead == Ahead::Zone) o->addComponent<Hit_Normal>();
    }

    // Runs frames until two more physics steps have run.
    void twoSteps() {
        // Physics steps are 0.02 s and frames 1/60 s, so a frame may run no step at all and
        // counting frames would not do. Slow motion scales the fixed step together with the time
        // scale, so steps keep coming at the same rate per frame and 20 frames are plenty.
        const int before = counter_->steps;
        ASSERT_TRUE(runUntil([&] { return counter_->steps >= before + 2; }, 20));
    }

    TimeManager* time_ = nullptr;
    StepCounter* counter_ = nullptr;
    GameObject* probe_ = nullptr;
};

class DetectorTable : public DetectorWorld, public ::testing::WithParamInterface<DetectorCase> {};

// Each row goes through the same order: place the obstacle, add the detector with its flags, run
// one frame for the start hooks with the kill-cam off, then turn the kill-cam on as the row asks
// and run two steps. Setting followChk any earlier would let the detector look before the state
// under test is ready.
TEST_P(DetectorTable, LooksAheadOnceAStepWhileTheKillCamIsOn) {
    const DetectorCase c = GetParam();
    place(c.ahead, c.distance);
    bulletRayHit* staged = nullptr;
    bulletRayHit1* near40 = nullptr;
    bulletRayHit2* near10 = nullptr;
    switch (c.detector) {
        case Detector::Staged:
            staged = probe_->addComponent<bulletRayHit>();
            // Set ahead of the start frame, so these flags also have to survive the start hook.
            staged->firstDetecte = c.firstDetecte;
            staged->runningDetect = c.runningDetect;
            break;
        case Detector::Near40:
            near40 = probe_->addComponent<bulletRayHit1>();
            break;
        case Detector::Near10:
            near10 = probe_->addComponent<bulletRayHit2>();
            near10->hitTarget = c.hitTarget;
            break;
    }
    // A detach left over from an earlier bullet: the staged detector's start
    // clears it. The kill-cam is off meanwhile, so no detector looks yet.
    Gun::camDetachChk = true;
    frames(1);
    if (staged) {
        EXPECT_FALSE(Gun::camDetachChk) << "cleared by the start hook";
    }
    // The other two detectors leave the flag up, so it is cleared here for them; otherwise
    // detachAfter would compare against the leftover.
    Gun::camDetachChk = false;
    follow::followChk = c.followBefore;

    twoSteps();

    EXPECT_EQ(follow::followChk, c.followAfter);
    EXPECT_EQ(Gun::camDetachChk, c.detachAfter);
    EXPECT_EQ(time_->slowDownFactor, c.slowMotion);
    // In these rows a detector that asks for slow motion passes a length of 400; with no request
    // both values stay at 0.
    EXPECT_EQ(time_->slowDownLength, c.slowMotion > 0.0f ? 400.0f : 0.0f);
    if (c.slowMotion > 0.0f) {
        EXPECT_TRUE(time_->slowMotion());
    }
    if (staged) {
        EXPECT_EQ(staged->firstDetecte, c.firstDetecteAfter);
        EXPECT_EQ(staged->runningDetect, c.runningDetectAfter);
        EXPECT_EQ(staged->hitTarget, c.hitTargetAfter);
    }
    if (near40) {
        EXPECT_EQ(near40->runningDetect, c.runningDetectAfter);
        // This detector also publishes itself as the shared instance.
        EXPECT_EQ(bulletRayHit1::instance.get(), near40);
    }
    if (near10) {
        EXPECT_EQ(near10->hitTarget, c.hitTargetAfter);
    }
}

// Starts a row with the kill-cam on before and after, and nothing else expected. cases() then sets
// the exceptions.
DetectorCase staged(const char* name, Ahead ahead, float distance) {
    DetectorCase c{};
    c.name = name;
    c.detector = Detector::Staged;
    c.ahead = ahead;
    c.distance = distance;
    c.followBefore = c.followAfter = true;
    return c;
}

// Takes the same starting row and only swaps the detector.
DetectorCase rowOf(const char* name, Detector detector, Ahead ahead, float distance) {
    DetectorCase c = staged(name, ahead, distance);
    c.detector = detector;
    return c;
}

// Builds the table with one reused variable. Each row assigns c afresh from a helper, so no flag
// leaks from the row before.
std::vector<DetectorCase> cases() {
    std::vector<DetectorCase> out;
    DetectorCase c;

    // bulletRayHit: a zone anywhere within 2000 first, then within 30, then within 5.
    c = staged("StagedZoneFarAhead", Ahead::Zone, 1500.0f);
    // 1500 is inside the 2000 ray but far past the 30 one, so only the first flag goes up.
    c.firstDetecteAfter = true;
    out.push_back(c);
    c = staged("StagedZoneWithin30", Ahead::Zone, 20.0f);
    c.firstDetecteAfter = c.runningDetectAfter = true;
    out.push_back(c);
    c = staged("StagedZoneWithin5", Ahead::Zone, 3.0f);
    // At 3 units all three rays reach the zone, and two steps are enough to raise all three flags
    // from nothing.
    c.firstDetecteAfter = c.runningDetectAfter = c.hitTargetAfter = true;
    // Slow motion comes with the last stage; the zones at 1500 and 20 ask for none.
    c.slowMotion = 0.5f;
    out.push_back(c);
    // A ray that meets nothing leaves the kill-cam on, unlike one that meets a wall.
    c = staged("StagedNothingAhead", Ahead::Nothing, 0.0f);
    out.push_back(c);
    // Before the first detection a wall ends the kill-cam without detaching.
    c = staged("StagedWallBeforeDetection", Ahead::Wall, 20.0f);
    c.followAfter = false;
    out.push_back(c);
    // After it, a wall within 30 (or 5) ends the kill-cam and detaches the camera.
    c = staged("StagedWallWithin30", Ahead::Wall, 20.0f);
    c.firstDetecte = c.firstDetecteAfter = true;
    c.followAfter = false;
    c.detachAfter = true;
    out.push_back(c);
    c = staged("StagedWallWithin5", Ahead::Wall, 3.0f);
    c.firstDetecte = c.firstDetecteAfter = true;
    // With both earlier flags up the 5-unit ray is the one in use, and 3 units is inside it.
    c.runningDetect = c.runningDetectAfter = true;
    c.followAfter = false;
    c.detachAfter = true;
    out.push_back(c);
    // A wall past 30 changes nothing once the zone was seen.
    c = staged("StagedWallPast30", Ahead::Wall, 60.0f);
    c.firstDetecte = c.firstDetecteAfter = true;
    out.push_back(c);
    c = staged("StagedIdleWithoutTheKillCam", Ahead::Zone, 3.0f);
    // The zone is close enough to trip all three stages, so unchanged flags here show that the
    // kill-cam gates the detector.
    c.followBefore = c.followAfter = false;
    out.push_back(c);

    // bulletRayHit1: a zone within 40 holds 0.01; anything else ends the kill-cam.
    c = rowOf("Near40Zone", Detector::Near40, Ahead::Zone, 35.0f);
    c.slowMotion = 0.01f;
    c.runningDetectAfter = true;
    out.push_back(c);
    // At 60 the 40-unit ray meets nothing, which counts as a miss: no slow motion, and the
    // kill-cam stays on.
    c = rowOf("Near40ZonePast40", Detector::Near40, Ahead::Zone, 60.0f);
    out.push_back(c);
    c = rowOf("Near40Wall", Detector::Near40, Ahead::Wall, 35.0f);
    c.followAfter = false;
    out.push_back(c);
    c = rowOf("Near40IdleWithoutTheKillCam", Detector::Near40, Ahead::Zone, 35.0f);
    c.followBefore = c.followAfter = false;
    out.push_back(c);

    // bulletRayHit2: the first zone within 10 asks for 0.05, once.
    c = rowOf("Near10Zone", Detector::Near10, Ahead::Zone, 8.0f);
    c.slowMotion = 0.05f;
    c.hitTargetAfter = true;
    out.push_back(c);
    // A zone past the reach is a miss too, so neither the flag nor the kill-cam changes.
    c = rowOf("Near10ZonePast10", Detector::Near10, Ahead::Zone, 15.0f);
    out.push_back(c);
    c = rowOf("Near10Wall", Detector::Near10, Ahead::Wall, 8.0f);
    c.followAfter = false;
    out.push_back(c);
    c = rowOf("Near10DoneAfterItsHit", Detector::Near10, Ahead::Wall, 8.0f);
    // With its flag already up the detector no longer looks, so the same wall that ends the
    // kill-cam in the row above leaves it on here.
    c.hitTarget = c.hitTargetAfter = true;
    out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Detectors, DetectorTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DetectorCase>& info) {
                             // The row name becomes part of the test name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// How far each detector's ray reaches: a zone whose near face lies 0.3 units
// inside the reach is seen (the flag it sets is up), one 0.3 units beyond is
// not. The staged detector's later rays are reached with its earlier flags set.
struct ReachCase {
    // The two flags select which of the staged detector's rays is measured: none for 2000, the
    // first for 30, both for 5. The other detectors ignore them.
    const char* name;
    Detector detector;
    float reach;
    bool firstDetecte = false;
    bool runningDetect = false;
};

class DetectorReach : public DetectorWorld, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(DetectorReach, SeesAZoneJustInsideItsReachAndNotJustBeyond) {
    const ReachCase c = GetParam();
    // For a reach of 10 the near face is put at 9.7 and then at 10.3. The first pass can leave
    // slow motion running, which does not disturb the second, since twoSteps counts physics steps
    // and not time.
    for (const float face : {c.reach - 0.3f, c.reach + 0.3f}) {
        SCOPED_TRACE(face);
        GameObject* zone = engine().createObject("Zone");
        zone->transform().setPosition({0.0f, 1.6f, face + 0.2f});
        zone->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f, 1.0f, 0.2f));
        zone->addComponent<Hit_Normal>();
        // A new carrier for each pass, so a flag raised by the nearer zone cannot be mistaken for
        // a sighting of the farther one.
        GameObject* carrier = engine().createObject("Bullet");
        carrier->transform().setPosition({0.0f, 1.6f, 0.0f});
        bool seen = false;
        switch (c.detector) {
            case Detector::Staged: {
                auto* d = carrier->addComponent<bulletRayHit>();
                d->firstDetecte = c.firstDetecte;
                d->runningDetect = c.runningDetect;
                follow::followChk = true;
                twoSteps();
                // Reads the flag that the ray in use would raise: hitTarget for the 5-unit ray,
                // runningDetect for the 30-unit ray and firstDetecte for the 2000-unit ray.
                seen = c.runningDetect ? d->hitTarget : (c.firstDetecte ? d->runningDetect : d->firstDetecte);
                break;
            }
            case Detector::Near40: {
                auto* d = carrier->addComponent<bulletRayHit1>();
                follow::followChk = true;
                twoSteps();
                seen = d->runningDetect;
                break;
            }
            case Detector::Near10: {
                auto* d = carrier->addComponent<bulletRayHit2>();
                follow::followChk = true;
                twoSteps();
                seen = d->hitTarget;
                break;
            }
        }
        EXPECT_EQ(seen, face < c.reach);
        engine().destroy(zone);
        engine().destroy(carrier);
        // Lets the destruction take effect, so the old zone is out of the way before the next pass
        // casts its ray.
        frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rays, DetectorReach,
                         ::testing::Values(ReachCase{"Staged2000", Detector::Staged, 2000.0f},
                                           ReachCase{"Staged30", Detector::Staged, 30.0f, true},
                                           ReachCase{"Staged5", Detector::Staged, 5.0f, true, true},
                                           ReachCase{"Near40", Detector::Near40, 40.0f},
                                           ReachCase{"Near10", Detector::Near10, 10.0f}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) {
                             return std::string(info.param.name);
                         });

// Uses the plain engine fixture because the case builds its own keeper and needs no probe.
class DetectorSingleton : public EngineTest {};

TEST_F(DetectorSingleton, TimeResetAndChkFunctionGoThroughTheTimeManagerAndTheSecondFlag) {
    GameObject* keeper = engine().createObject("bulletDetector");
    auto* time = keeper->addComponent<TimeManager>();
    auto* detector = keeper->addComponent<bulletDetector>();
    detector->time = time;
    frames(1);
    EXPECT_EQ(bulletDetector::instance.get(), detector);

    // Takes effect at once, with no frame in between: the scale becomes 0.004 and the fixed step
    // 0.004 * 0.02 = 0.00008 s.
    detector->slowMotionNow(0.004f, 400.0f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.004f);
    EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 0.004f * 0.02f);
    // Goes through the same time manager with a factor of 1 and a length of 0.1, and the normal
    // step is back without waiting for a frame.
    detector->TimeReset();
    EXPECT_EQ(time->slowDownFactor, 1.0f);
    EXPECT_EQ(time->slowDownLength, 0.1f);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(time->slowMotion());

    for (bool second : {true, false}) {
        detector->folowChkSecond = second;
        // Starts from the opposite value, so chkFunction has to write the flag in both passes for
        // the check to hold.
        follow::followChk = !second;
        detector->chkFunction();
        EXPECT_EQ(follow::followChk, second);
    }

    // Without a time manager the request is dropped.
    detector->time = nullptr;
    detector->slowMotionNow(0.01f, 300.0f);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

}  // namespace
