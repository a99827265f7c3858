// The shot as a player takes it in the real hunt scene: from the vantage eye
// at a deer of the level's own template, through the scripted input a
// player's hands give (look axes, the fire button, the pause panel's buttons).

#include <cmath>
#include <string>

#include "HuntSceneTest.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/SmoothFollow.h"
#include "rifle/camRAy.h"
#include "rifle/follow.h"

using platform::GameObject;
using platform::Time;

namespace {

class HuntKillCamTest : public HuntSceneTest {
protected:
    void SetUp() override {
        HuntSceneTest::SetUp();
        loadLevel(1);  // deer: a head shot of the starter rifle kills
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(20);  // past the rifle's fire rate from the level's start
        eye_ = engine().find("FPSCamera");
        ASSERT_NE(eye_, nullptr);
        main_ = eye_->getComponent<platform::render::Camera>();
        follow_ = engine().find("FollowCamera")->getComponent<platform::render::Camera>();
        deer_ = nearestDeerInSight();
        ASSERT_NE(deer_, nullptr) << "a deer in sight of the vantage eye";
        holdStill(*deer_);  // it stands for the shot
        head_ = zone("Head");
        ASSERT_NE(head_, nullptr);
    }

    platform::input::ScriptedInput& hands() { return platform::input::InputSystem::current()->scripted(); }
    // The hunt's animals run on the AI kit: without its brain and its legs
    // (the navigation agent) the animal stands where it is.
    static void holdStill(GameObject& animal) {
        if (auto* kit = animal.getComponent<platform::ai::AnimalAI>()) kit->setEnabled(false);
        if (auto* agent = animal.getComponent<platform::nav::NavAgent>()) agent->setEnabled(false);
    }
    glm::vec3 eye() const { return eye_->transform().position(); }
    glm::vec3 headCentre() const {
        return head_->getComponent<platform::physics::Collider>()->bounds().centre;
    }

    GameObject* zone(const char* tag) const {
        std::vector<GameObject*> stack{deer_};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->compareTag(tag)) return o;
            for (std::size_t i = 0; i < o->transform().childCount(); ++i)
                stack.push_back(&o->transform().child(i).gameObject());
        }
        return nullptr;
    }

    GameObject* nearestDeerInSight() {
        GameObject* best = nullptr;
        float bestDistance = 1e30f;
        for (const platform::ObjectRef& ref : LevelsContoller::instance->Animals) {
            GameObject* animal = ref.get();
            if (!animal) continue;
            deer_ = animal;
            GameObject* head = zone("Head");
            const glm::vec3 to = head->getComponent<platform::physics::Collider>()->bounds().centre - eye();
            platform::physics::RaycastHit hit;
            const bool seen = platform::physics::Physics::raycast(eye(), to, glm::length(to) + 1.0f, hit,
                                                                  camRAy::ignoreWalkThru) &&
                              hit.object.get() == head;
            if (seen && glm::length(to) < bestDistance) {
                bestDistance = glm::length(to);
                best = animal;
            }
        }
        return best;
    }

    // Turns the view onto point with the look axes, as a thumb would.
    bool lookAt(const glm::vec3& point) {
        for (int i = 0; i < 600; ++i) {
            const glm::vec3 want = glm::normalize(point - eye());
            const glm::vec3 have = eye_->transform().forward();
            const float yaw = glm::degrees(std::atan2(want.x, want.z) - std::atan2(have.x, have.z));
            const float pitch = glm::degrees(std::asin(want.y) - std::asin(have.y));
            const float wrapped = yaw > 180.0f ? yaw - 360.0f : (yaw < -180.0f ? yaw + 360.0f : yaw);
            if (std::abs(wrapped) < 0.02f && std::abs(pitch) < 0.02f) return true;
            // Two degrees a unit at the unzoomed sensitivity.
            hands().setAxis("Mouse X", wrapped * 0.4f);
            hands().setAxis("Mouse Y", pitch * 0.4f);
            frames(1);
        }
        return false;
    }

    bool markerGreen() const {
        const auto* aim = engine_->find("SimpleAim")->getComponent<platform::ui::Image>();
        return aim->color == glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    }

    // Aims at the head and fires with the fire button; true once the kill-cam has the view.
    bool followShot() {
        if (!lookAt(headCentre())) return false;
        frames(1);
        if (!markerGreen()) return false;
        hands().tapButton("Fire1");
        frames(1);
        bullet_ = Gun::instance->bullet;
        return bullet_ && !main_->enabled() && follow_->enabled();
    }

    bool viewBack() const { return main_->enabled() && !follow_->enabled(); }

    void pressButton(const char* name) {
        const platform::ui::Rect r = engine().find(name)->getComponent<platform::ui::UiRect>()->screenRect();
        hands().tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }

    GameObject* eye_ = nullptr;
    platform::render::Camera* main_ = nullptr;
    platform::render::Camera* follow_ = nullptr;
    GameObject* deer_ = nullptr;
    GameObject* head_ = nullptr;
    platform::ObjectRef bullet_;
};

TEST_F(HuntKillCamTest, TheAimRayOverTheHeadTurnsTheMarkerGreenWithHeadAndTheDistance) {
    ASSERT_TRUE(lookAt(headCentre()));
    frames(1);
    EXPECT_TRUE(markerGreen());
    const auto* label = engine().find("BodyDetection")->getComponent<platform::ui::Text>();
    const auto* distance = engine().find("Distance")->getComponent<platform::ui::Text>();
    ASSERT_TRUE(label->isActiveAndEnabled());
    EXPECT_EQ(label->text(), "HEAD");
    ASSERT_TRUE(distance->isActiveAndEnabled());
    const long metres = std::lround(glm::distance(eye(), head_->transform().position()));
    EXPECT_GT(metres, 20);
    EXPECT_EQ(distance->text(), std::to_string(metres) + "M");
    // Off the animal, over the ground below it, the marker turns red.
    ASSERT_TRUE(lookAt(deer_->transform().position() + glm::vec3(0.0f, -0.5f, 0.0f) +
                       (deer_->transform().position() - eye()) * 0.05f));
    frames(1);
    EXPECT_FALSE(markerGreen());
    EXPECT_FALSE(label->isActiveAndEnabled());
}

TEST_F(HuntKillCamTest, AFollowShotRidesTheBulletKillsAndHandsTheViewBackAtNormalTime) {
    ASSERT_TRUE(followShot());
    bool rode = false;
    bool chased = false;
    for (int i = 0; i < 3000 && bullet_; ++i) {
        frames(1);
        if (!bullet_) break;
        ASSERT_FALSE(main_->enabled()) << "the kill-cam kept the view until the strike (frame " << i << ")";
        ASSERT_FALSE(engine().find("BodyDetection")->getComponent<platform::ui::Text>()->isActiveAndEnabled())
            << "the aim labels leave the screen with the marker (frame " << i << ")";
        rode = rode || follow_->transform().isChildOf(bullet_->transform());
        // Riding behind it once the chase is on: the bullet ahead of the camera.
        const glm::vec3 ahead = bullet_->transform().position() - follow_->transform().position();
        chased =
            chased || (glm::length(ahead) < 1.0f && glm::dot(ahead, follow_->transform().forward()) > 0.0f);
    }
    EXPECT_TRUE(rode);
    EXPECT_TRUE(chased);
    EXPECT_FALSE(bullet_);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    frames(1);
    EXPECT_TRUE(viewBack());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(Gun::instance->firstGun->activeSelf());
    EXPECT_TRUE(Gun::instance->transform().find("Model")->gameObject().activeSelf());
}

// Until the chase takes over, the kill-cam shows where the shot goes: over
// the shoulder at the rifle, then riding behind the bullet, with the deer in
// the middle of the picture all along (never looking back at the rifle).
TEST_F(HuntKillCamTest, UntilTheChaseTheKillCamLooksDownTheLineOfFireAtTheDeer) {
    ASSERT_TRUE(followShot());
    const auto* chaser = follow_->gameObject().getComponent<SmoothFollow>();
    int rifleFrames = 0;
    int rideFrames = 0;
    const auto inPicture = [&](const glm::vec3& point) {
        const glm::vec3 s = follow_->worldToScreenPoint(point);
        return s.z > 0.0f && s.x >= 0.0f && s.x < static_cast<float>(platform::Screen::width()) &&
               s.y >= 0.0f && s.y < static_cast<float>(platform::Screen::height());
    };
    for (int i = 0; i < 3000 && bullet_ && !chaser->enabled(); ++i) {
        const platform::Transform& camera = follow_->transform();
        const glm::vec3 toDeer = glm::normalize(headCentre() - camera.position());
        ASSERT_GT(glm::dot(camera.forward(), toDeer), std::cos(glm::radians(20.0f))) << "frame " << i;
        if (camera.isChildOf(bullet_->transform())) {
            ++rideFrames;
            ASSERT_TRUE(inPicture(bullet_->transform().position())) << "the bullet it rides, frame " << i;
        } else if (Gun::instance->firstGun->activeInHierarchy()) {
            ++rifleFrames;
            ASSERT_TRUE(inPicture(Gun::instance->firstGun->transform().position()))
                << "the rifle, frame " << i;
        }
        frames(1);
    }
    EXPECT_GT(rifleFrames, 60);
    EXPECT_GT(rideFrames, 60);
    EXPECT_TRUE(chaser->enabled());
}

TEST_F(HuntKillCamTest, AFollowShotAtADeerThatWalksOffHandsTheViewBackWithinASecond) {
    ASSERT_TRUE(followShot());
    ASSERT_TRUE(runUntil([&] { return bullet_ && bullet_->getComponent<BulletFlight>()->started(); }, 2000));
    frames(10);
    // The deer steps well off the line of flight.
    const glm::vec3 side = glm::normalize(glm::cross(bullet_->transform().forward(), glm::vec3(0, 1, 0)));
    deer_->transform().setPosition(deer_->transform().position() + side * 6.0f);
    const double walkedOff = Time::realtimeSinceStartup();
    ASSERT_TRUE(runUntil([&] { return viewBack(); }, 600));
    EXPECT_LT(Time::realtimeSinceStartup() - walkedOff, 1.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    ASSERT_TRUE(runUntil([&] { return !bullet_; }, 400)) << "the bullet ends at normal speed";
    EXPECT_TRUE(viewBack());
}

// A click during the kill-cam, while it shows the rifle or once it chases
// the bullet, skips to the end: normal time and the player's view at once,
// and the bullet's hit still kills.
TEST_F(HuntKillCamTest, AClickDuringTheKillCamSkipsToTheEndAndTheHitCounts) {
    for (const int after : {60, 0}) {
        SCOPED_TRACE(after ? "while it shows the rifle" : "while it chases the bullet");
        if (!after) {
            // A second deer for the second shot, once the rifle is ready again.
            ASSERT_TRUE(
                runUntil([] { return Gun::instance->gunState == 0 && Gun::instance->AmmoIn == 1; }, 600));
            deer_ = nearestDeerInSight();
            ASSERT_NE(deer_, nullptr);
            holdStill(*deer_);
            head_ = zone("Head");
        }
        const int killed = DamageManager::KilledAnimal;
        ASSERT_TRUE(followShot());
        if (after) {
            frames(after);
        } else {
            ASSERT_TRUE(runUntil([&] { return Time::timeScale() >= 0.1f - 1e-4f; }, 3000));
        }
        ASSERT_FALSE(viewBack());
        hands().tapButton("Fire1");
        frames(1);
        EXPECT_TRUE(viewBack());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(Gun::instance->firstGun->activeSelf());
        ASSERT_TRUE(runUntil([&] { return DamageManager::KilledAnimal == killed + 1; }, 2));
        EXPECT_TRUE(viewBack());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

// Pausing in the chase and resuming from the pause panel: the bullet goes on
// at the pace it had, with no frame of normal speed in between.
TEST_F(HuntKillCamTest, ResumingFromThePausePanelDuringTheKillCamKeepsTheBulletsPace) {
    ASSERT_TRUE(followShot());
    ASSERT_TRUE(runUntil([&] { return Time::timeScale() >= 0.1f - 1e-4f; }, 3000));
    frames(2);
    ASSERT_TRUE(bullet_);
    glm::vec3 last = bullet_->transform().position();
    frames(1);
    const float pace = glm::distance(bullet_->transform().position(), last);
    ASSERT_GT(pace, 0.0f);
    const float scale = Time::timeScale();
    pressButton("PauseButton");
    frames(3);
    ASSERT_TRUE(engine().find("PausedPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_FALSE(viewBack()) << "a tap on the pause button does not skip";
    last = bullet_->transform().position();
    pressButton("ResumeButton");
    for (int i = 0; i < 4 && bullet_; ++i) {
        frames(1);
        if (!bullet_) break;
        const glm::vec3 now = bullet_->transform().position();
        EXPECT_LT(glm::distance(now, last), pace * 1.5f) << "frame " << i << " after the resume";
        last = now;
    }
    EXPECT_FALSE(engine().find("PausedPanel"));
    EXPECT_NEAR(Time::timeScale(), scale, 0.01f);
    EXPECT_FALSE(viewBack()) << "the tap on the resume button does not skip";
}

}  // namespace
