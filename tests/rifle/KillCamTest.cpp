#include "hunt/DamageManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"
#include "rifle/follow.h"

using platform::Time;

namespace {
// Looks at the rifle rig in the late-frame pass, after the rifle's own
// late-frame hook (it is created after the rig).
class ViewProbe : public platform::ComponentOf<ViewProbe> {
public:
    platform::Ref<platform::render::Camera> main;
    bool mainOn = false;
    float timeScale = 0.0f;
    float fixedStep = 0.0f;
    void onLateFrame() override {
        mainOn = main && main->enabled();
        timeScale = Time::timeScale();
        fixedStep = Time::fixedDeltaTime();
    }
};
}  // namespace

class KillCamTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        buildSingleRifleRig();
        probe_ = engine().createObject("ViewProbe")->addComponent<ViewProbe>();
        probe_->main = rig_.mainCamera;
    }
    // Fires once the aim ray has turned the marker green.
    void followShot() {
        ASSERT_TRUE(stepUntil([&] { return rig_.simpleAim->color == glm::vec4(0, 1, 0, 1) && frameCount() > 15; }, 60));
        gun().Shoot();
        ASSERT_TRUE(follow::followChk);
        ASSERT_FALSE(rig_.mainCamera->enabled());
        ASSERT_TRUE(rig_.followCamera->enabled());
    }
    static std::uint64_t frameCount() { return Time::frameCount(); }
    ViewProbe* probe_ = nullptr;
};

TEST_F(KillCamTest, AFollowShotThatKillsGivesTheViewBackAtNormalTimeOnTheNextLateFrame) {
    buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    followShot();
    platform::ObjectRef bullet = gun().bullet;
    // The kill-cam slows time at once and releases the bullet in slow motion.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    ASSERT_TRUE(stepUntil([&] { return bullet.get() && bullet->getComponent<BulletFlight>()->enabled(); }, 600));
    EXPECT_TRUE(rig_.followCamera->transform().isChildOf(bullet->transform()));

    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    // The bullet ended at the end of the frame of the hit: time and the follow
    // camera are reset, the switch is cleared.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(follow::followChk);
    EXPECT_TRUE(rig_.followCamera->transform().parent() == &rig_.mainCamera->transform());
    EXPECT_FALSE(probe_->mainOn) << "the hit frame still showed the kill-cam";

    frames(1);
    EXPECT_TRUE(probe_->mainOn);
    EXPECT_EQ(probe_->timeScale, 1.0f);
    EXPECT_EQ(probe_->fixedStep, 0.02f);
    EXPECT_TRUE(rig_.gunCamera->enabled());
    EXPECT_FALSE(rig_.followCamera->enabled());
    EXPECT_TRUE(rig_.simpleAim->enabled());
    EXPECT_FALSE(rig_.firstGun->activeSelf());
    EXPECT_TRUE(gun().transform().find("Model")->gameObject().activeSelf());
}

TEST_F(KillCamTest, AFollowShotWhoseLineClearsGivesTheViewBackAndStaysSlowUntilTheBulletEnds) {
    Animal deer = buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    buildWall(150.0f, "scene");
    followShot();
    platform::ObjectRef bullet = gun().bullet;
    ASSERT_TRUE(stepUntil([&] { return bullet.get() && bullet->transform().position().z > 10.0f; }, 20000));
    // The animal walks off the line.
    deer.root->transform().setPosition(glm::vec3(30.0f, 0.0f, 60.0f));

    ASSERT_TRUE(stepUntil([&] { return probe_->mainOn; }, 20000));
    EXPECT_TRUE(bullet) << "the view came back while the bullet still flies";
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(rig_.followCamera->enabled());
    int slowFrames = 0;
    while (bullet && slowFrames < 20000) {
        EXPECT_LT(Time::timeScale(), 1.0f);
        EXPECT_TRUE(probe_->mainOn);
        frames(1);
        ++slowFrames;
    }
    EXPECT_FALSE(bullet);
    EXPECT_GT(slowFrames, 10);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(deer.health->hp, 30);
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
