#include <string>
#include <vector>

#include "hunt/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "rifle/BulletCamera.h"
#include "rifle/BulletFlight.h"
#include "rifle/BulletTemplate.h"
#include "rifle/Hit_Normal.h"
#include "rifle/RecordingPreset.h"
#include "rifle/RifleWorld.h"

using platform::GameObject;

namespace {
// Writes down the messages sent by name to its object.
class MessageLog : public platform::ComponentOf<MessageLog> {
public:
    std::vector<std::string> messages;
    void onMessage(std::string_view name, const std::any& arg) override {
        std::string m(name);
        if (const float* f = std::any_cast<float>(&arg)) m += " " + std::to_string(static_cast<int>(*f));
        messages.push_back(m);
    }
};
// Reads a bullet's flags in the late-frame pass of every frame, so that the
// frame in which a bullet ends can still be looked at after it is gone.
class FlightProbe : public platform::ComponentOf<FlightProbe> {
public:
    struct Seen {
        bool hited = false;
        bool firsthited = false;
        bool destroyed = false;
        int hitcount = 0;
        std::size_t hitted = 0;
        std::uint64_t frame = 0;
    };
    platform::Ref<BulletFlight> flight;
    Seen seen;
    bool any = false;

    void onLateFrame() override {
        const BulletFlight* f = flight.get();
        if (!f) return;
        seen = {f->hited,    f->firsthited,        f->destroyed,
                f->hitcount, f->hittedList.size(), platform::Time::frameCount()};
        any = true;
    }
};
}  // namespace

class BulletFlightTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        bulletTemplate_ = buildBulletTemplate(engine());
        probe_ = engine().createObject("Probe")->addComponent<FlightProbe>();
        GameObject* cameraObject = engine().createObject("BulletCamera");
        preset_ = cameraObject->addComponent<RecordingPreset>();
        cameraObject->addComponent<BulletCamera>()->presets = {preset_};
    }

    // A bullet created at the eye line like a rifle's, flying along +Z once
    // its flight is switched on at the next frame.
    BulletFlight& fire(const glm::vec3& from = {0.0f, 1.6f, 0.0f}) {
        const glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
        GameObject* b = engine().instantiate(*bulletTemplate_, nullptr, &from, &facing);
        bullet_ = b;
        BulletFlight* flight = b->getComponent<BulletFlight>();
        flight->setEnabled(true);
        probe_->flight = flight;
        probe_->any = false;
        probe_->seen = {};
        return *flight;
    }
    BulletFlight* flight() const {
        GameObject* b = bullet_.get();
        return b ? b->getComponent<BulletFlight>() : nullptr;
    }
    // Frames until the bullet is gone; the frame count it took, or -1.
    int framesUntilGone(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!bullet_) return i;
            engine().runFrame();
        }
        return bullet_ ? -1 : maxFrames;
    }

    // A wall 0.1 thick across the line of fire, its near face at z.
    GameObject* thinWall(float z) {
        GameObject* wall = engine().createObject("ThinWall");
        wall->transform().setPosition(glm::vec3(0.0f, 1.6f, z + 0.05f));
        wall->addComponent<platform::physics::BoxCollider>(glm::vec3(20.0f, 20.0f, 0.05f));
        return wall;
    }

    GameObject* bulletTemplate_ = nullptr;
    RecordingPreset* preset_ = nullptr;
    FlightProbe* probe_ = nullptr;
    platform::ObjectRef bullet_;
};

TEST_F(BulletFlightTest, APointBlankShotIsProcessedByTheStartRayWithoutTargetHited) {
    Animal deer = buildAnimal({0.0f, 0.0f, 6.0f});
    fire();
    EXPECT_EQ(preset_->calls, std::vector<std::string>{"Shoot"});
    frames(1);  // start: the 20-unit start ray meets the head, then the body
    ASSERT_TRUE(probe_->any);
    EXPECT_TRUE(probe_->seen.firsthited);
    EXPECT_FALSE(probe_->seen.hited);
    EXPECT_TRUE(probe_->seen.destroyed);
    EXPECT_EQ(probe_->seen.hitcount, 2);
    EXPECT_EQ(preset_->count("TargetHited Head") + preset_->count("TargetHited Body"), 0u);
    EXPECT_EQ(preset_->count("FirstDetected Head"), 0u);
    EXPECT_EQ(preset_->count("OnBulletDestroy"), 1u);
    EXPECT_EQ(deer.health->hp, 100 - 30 - 10);
    EXPECT_FALSE(bullet_) << "gone at the end of the frame of its hit";
}

TEST_F(BulletFlightTest, HeadAndBodyCrossedInOneSegmentAreBothProcessedNearestFirst) {
    Animal deer = buildAnimal({0.0f, 0.0f, 60.0f});
    GameObject* root = deer.root.get();
    MessageLog* log = root->addComponent<MessageLog>();
    fire();
    frames(1);
    // The look-ahead at start reports every hit zone on the line.
    EXPECT_EQ(preset_->count("FirstDetected Head"), 1u);
    EXPECT_EQ(preset_->count("FirstDetected Body"), 1u);

    ASSERT_TRUE(stepUntil([&] { return probe_->seen.hitcount > 0; }, 60));
    EXPECT_EQ(probe_->seen.hitcount, 2);
    EXPECT_TRUE(probe_->seen.hited);
    EXPECT_EQ(probe_->seen.frame, platform::Time::frameCount()) << "processed in the frame it ended";
    EXPECT_FALSE(bullet_);
    const auto head = std::find(preset_->calls.begin(), preset_->calls.end(), "TargetHited Head");
    const auto body = std::find(preset_->calls.begin(), preset_->calls.end(), "TargetHited Body");
    ASSERT_NE(head, preset_->calls.end());
    ASSERT_NE(body, preset_->calls.end());
    EXPECT_LT(head, body);
    EXPECT_EQ(deer.health->hp, 100 - 30 - 10);
    // The damage message goes up from each hit collider.
    EXPECT_EQ(log->messages, (std::vector<std::string>{"ApplyDamage 10", "ApplyDamage 10"}));
}

TEST_F(BulletFlightTest, ASceneHitEndsTheBulletAtTheEndOfThatFrame) {
    struct Case {
        const char* tag;
        bool destroyWhenHit;
        bool destroyed;
    };
    for (const Case& c :
         {Case{"scene", false, true}, Case{"Untagged", false, false}, Case{"Untagged", true, true}}) {
        GameObject* wall = buildWall(100.0f, c.tag);
        fire().DestroyWhenHit = c.destroyWhenHit;
        ASSERT_TRUE(stepUntil([&] { return probe_->seen.hited; }, 60)) << c.tag;
        EXPECT_EQ(probe_->seen.destroyed, c.destroyed) << c.tag;
        // Gone at the end of the frame of the hit, long before its lifetime.
        EXPECT_EQ(probe_->seen.frame, platform::Time::frameCount()) << c.tag;
        EXPECT_FALSE(bullet_) << c.tag;
        engine().destroy(wall);
        frames(1);
    }
}

TEST_F(BulletFlightTest, ABulletThatMeetsNothingLivesItsLifetime) {
    fire(glm::vec3(0.0f, 50.0f, 0.0f));
    const double start = platform::Time::time();
    const int frames = framesUntilGone(60 * 4);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(platform::Time::time() - start, 3.0, 2.0 / 60.0);
}

TEST_F(BulletFlightTest, HitsOutsideTheSixtyDegreeConeAreIgnored) {
    // After 10 units the bullet turns to +X; a wall across its new path lies
    // at atan(x / 10) from the firing line.
    struct Case {
        float x;
        bool hit;
    };
    for (const Case& c : {Case{8.0f, true}, Case{30.0f, false}}) {
        GameObject* wall = engine().createObject("SideWall");
        wall->transform().setPosition(glm::vec3(c.x, 1.6f, 12.0f));
        wall->addComponent<platform::physics::BoxCollider>(glm::vec3(0.5f, 20.0f, 20.0f));
        BulletFlight& b = fire();
        b.MuzzleVelocity = 100.0f;
        ASSERT_TRUE(stepUntil([&] { return flight()->transform().position().z >= 10.0f; }, 60));
        flight()->getComponent<platform::physics::PhysicsBody>()->setVelocity(glm::vec3(100.0f, 0.0f, 0.0f));
        frames(30);  // 0.5 s: 50 units along +X
        EXPECT_EQ(!bullet_, c.hit) << "wall at x " << c.x;
        if (bullet_) engine().destroy(bullet_.get());
        engine().destroy(wall);
        frames(1);
    }
}

TEST_F(BulletFlightTest, HitCountMaxStopsProcessingButTheBulletStillEnds) {
    for (float z : {52.0f, 55.0f, 58.0f}) buildWall(z);
    BulletFlight& b = fire();
    b.DestroyWhenHit = false;
    b.HitCountMax = 2;
    ASSERT_TRUE(stepUntil([&] { return probe_->seen.hited; }, 60));
    EXPECT_EQ(probe_->seen.hitcount, 2);
    EXPECT_EQ(probe_->seen.hitted, 3u);
    EXPECT_TRUE(probe_->seen.destroyed);
    EXPECT_FALSE(bullet_);
}

TEST_F(BulletFlightTest, TheHitRayIsNeverShorterThanTwoUnits) {
    fire();
    frames(3);  // flying at 790 units per second
    const float z = flight()->transform().position().z;
    // Deep slow motion: a step moves the bullet a fraction of a unit.
    platform::Time::setTimeScale(0.001f);
    platform::Time::setFixedDeltaTime(0.00002f);
    // A wall appears 1.5 units behind the bullet, ahead of the firing point.
    buildWall(z - 1.5f);
    frames(2);
    EXPECT_TRUE(probe_->seen.hited);
    EXPECT_FALSE(bullet_);
}

// The shortest hit ray reaches exactly two units back from the bullet: in
// deep slow motion, once its steps have shrunk to a fraction of a unit, a
// thin wall 1.9 units behind it is met and one 2.1 units behind is not.
TEST_F(BulletFlightTest, TheShortestHitRayReachesTwoUnitsBackAndNoFurther) {
    for (const auto& [behind, met] : {std::pair{1.9f, true}, std::pair{2.1f, false}}) {
        SCOPED_TRACE(behind);
        platform::Time::setTimeScale(1.0f);
        platform::Time::setFixedDeltaTime(0.02f);
        fire();
        frames(3);
        platform::Time::setTimeScale(0.001f);
        platform::Time::setFixedDeltaTime(0.00002f);
        frames(3);
        const float z = flight()->transform().position().z;
        GameObject* wall = thinWall(z - behind - 0.05f);
        frames(2);
        EXPECT_EQ(probe_->seen.hited, met);
        EXPECT_EQ(!bullet_, met);
        if (bullet_) engine().destroy(bullet_.get());
        engine().destroy(wall);
        frames(1);
    }
}

// The start ray reaches 20 units, the start look-ahead 2000 and the look-ahead
// in flight 40: each meets what lies just inside its reach and nothing just
// beyond it.
TEST_F(BulletFlightTest, EachRayOfTheBulletReachesItsOwnLength) {
    for (const auto& [face, inside] : {std::pair{19.7f, true}, std::pair{20.3f, false}}) {
        GameObject* wall = thinWall(face);
        fire();
        frames(1);
        EXPECT_EQ(probe_->seen.firsthited, inside) << "start ray, wall at " << face;
        if (bullet_) engine().destroy(bullet_.get());
        engine().destroy(wall);
        frames(1);
    }
    for (const auto& [face, inside] : {std::pair{1999.7f, true}, std::pair{2000.3f, false}}) {
        GameObject* zone = thinWall(face);
        zone->setName("Far");
        zone->addComponent<Hit_Normal>();
        preset_->calls.clear();
        fire();
        frames(1);
        EXPECT_EQ(preset_->count("FirstDetected Far"), inside ? 1u : 0u)
            << "start look-ahead, zone at " << face;
        if (bullet_) engine().destroy(bullet_.get());
        engine().destroy(zone);
        frames(1);
    }
    // A slow bullet moves one unit a step toward a zone 60 units off.
    GameObject* zone = thinWall(60.0f);
    zone->setName("Zone");
    zone->addComponent<Hit_Normal>();
    fire().MuzzleVelocity = 50.0f;
    ASSERT_TRUE(stepUntil([&] { return preset_->count("TargetDetected Zone") > 0; }, 120));
    EXPECT_LE(preset_->targetDetectedReach, 40.0f);
    EXPECT_GT(preset_->targetDetectedReach, 39.0f);
}

TEST_F(BulletFlightTest, AHitPushesTheBodyAndEachColliderCountsOnce) {
    GameObject* crate = engine().createObject("Crate");
    crate->transform().setPosition(glm::vec3(0.0f, 1.6f, 40.0f));
    crate->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f));
    auto* body = crate->addComponent<platform::physics::PhysicsBody>();
    body->setUseGravity(false);
    fire();
    ASSERT_TRUE(stepUntil([&] { return probe_->seen.hited; }, 60));
    EXPECT_EQ(probe_->seen.hitcount, 1);
    frames(2);
    EXPECT_GT(body->velocity().z, 0.0f);
}

TEST_F(BulletFlightTest, TheLookAheadReportsTheFirstZoneOnceDuringFlight) {
    // A wall hides the animal from the start ray's look-ahead: the zone first
    // appears within 40 units during flight.
    Animal deer = buildAnimal({0.0f, 0.0f, 200.0f});
    fire();
    frames(1);
    EXPECT_EQ(preset_->count("FirstDetected Head"), 1u);
    ASSERT_TRUE(stepUntil([&] { return !bullet_; }, 120));
    EXPECT_EQ(preset_->count("TargetDetected Head"), 1u);
    EXPECT_EQ(preset_->count("TargetDetected Body"), 0u);
    EXPECT_EQ(deer.health->hp, 60);
}

// A bullet that falls looks ahead along its curve at start, not along the
// straight line: a zone lying on the curve 400 units on, well below the line
// of fire, is reported only when the bullet's body uses gravity.
TEST_F(BulletFlightTest, AFallingBulletLooksAheadAlongItsCurve) {
    const float z = 400.0f;
    const float t = z / BulletFlight{}.MuzzleVelocity;
    const glm::vec3 onCurve(0.0f, 1.6f + 0.5f * platform::physics::Physics::gravity().y * t * t, z);
    ASSERT_LT(onCurve.y, 1.6f - 1.0f) << "the straight line passes well above the zone";
    ASSERT_GT(onCurve.y, 0.3f) << "the curve reaches the zone before the ground";
    GameObject* zone = engine().createObject("Drop");
    zone->transform().setPosition(onCurve);
    zone->addComponent<platform::physics::BoxCollider>(glm::vec3(0.6f));
    zone->addComponent<Hit_Normal>();

    for (bool gravity : {false, true}) {
        SCOPED_TRACE(gravity ? "with gravity" : "without gravity");
        const std::size_t before = preset_->count("FirstDetected Drop");
        BulletFlight& flight = fire();
        flight.getComponent<platform::physics::PhysicsBody>()->setUseGravity(gravity);
        frames(1);
        EXPECT_EQ(preset_->count("FirstDetected Drop") - before, gravity ? 1u : 0u);
    }
}

// A long frame, as a slow window gives, runs several physics steps; the hit
// ray of each covers that step's travel, also in the bullet's first frame,
// when nothing has been measured yet. A wall just past the 20-unit start
// ray, met by the third step of the first frame, stops the bullet.
class BulletFlightLongFrameTest : public BulletFlightTest {
protected:
    BulletFlightLongFrameTest() { engineOptions.frameStep = 1.0f / 15.0f; }
};

TEST_F(BulletFlightLongFrameTest, EveryStepOfALongFrameIsCovered) {
    for (float z : {21.0f, 25.0f, 29.0f}) {
        GameObject* wall = buildWall(z);
        fire();
        frames(2);  // the start and the first frame's steps, then one more
        EXPECT_TRUE(probe_->seen.hited) << "wall at " << z;
        EXPECT_FALSE(bullet_) << "wall at " << z;
        if (bullet_) engine().destroy(bullet_.get());
        engine().destroy(wall);
        frames(1);
    }
}
