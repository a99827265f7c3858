/*
 * Takes copies of each animal kind through life in a running world: standing and wandering, being
 * hit by aim rays, dying, and being shot by a real bullet. Every test spawns from a freshly built
 * template onto a floor whose top is at y = 0. Death runs through DamageManager, which hides the
 * living animal, counts the kill and puts a dead body in its place, chosen by the suffix of the
 * zone that was hit. The kill count is static and shared by the tests.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AnimalTestSupport.h"
#include "hunt/DamageManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "rifle/BulletFlight.h"
#include "rifle/BulletTemplate.h"
#include "scenes/animals/AnimalRig.h"
#include "scenes/animals/AnimalTemplates.h"
#include "support/EngineTest.h"
#include "wildlife/Enemy.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::physics::Physics;
using platform::physics::RaycastHit;

namespace {

// Layer mask for the rays that should meet only the hit zones. It goes where Physics::kAllLayers
// goes in the ray that is meant to find the capsule.
constexpr int kZoneRays = -738197525;

class AnimalLife : public EngineTest, public ::testing::WithParamInterface<AnimalKind> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = engine().createObject("Floor");
        floor->setTag("scene");
        floor->transform().setPosition({0.0f, -0.5f, 0.0f});
        floor->addComponent<platform::physics::BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f));
    }

    GameObject* spawn(const glm::vec3& at = glm::vec3(0.0f),
                      const glm::quat& facing = glm::quat(1, 0, 0, 0)) {
        // Every call builds a new template and the member keeps only the latest, while copies made
        // earlier stay in the scene.
        animalTemplate_ = AnimalTemplates::build(engine(), GetParam());
        return engine().instantiate(*animalTemplate_, nullptr, &at, &facing);
    }

    GameObject* animalTemplate_ = nullptr;
};

TEST_P(AnimalLife, ACopyStandsOnTheGroundAndWanders) {
    GameObject* animal = spawn({5.0f, 0.0f, -5.0f});
    const auto* enemy = animal->getComponent<Enemy>();
    const platform::Transform& t = animal->transform();
    // Half a second for the copy to settle on the floor before its height and path are measured.
    frames(30);
    const glm::vec3 settled = t.position();
    EXPECT_NEAR(settled.y, 0.0f, 0.12f);
    glm::vec3 last = settled;
    int running = 0;
    for (int i = 0; i < 900; ++i) {
        frames(1);
        const glm::vec3 p = t.position();
        ASSERT_NEAR(p.y, 0.0f, 0.12f) << "frame " << i;
        // Only the distance over the ground counts; small height changes are covered by the check
        // above.
        const float step = glm::distance(glm::vec2(p.x, p.z), glm::vec2(last.x, last.z));
        // A runner covers close to its speed; an idle animal stays on its spot.
        if (enemy->currentState() == 0 && glm::length(enemy->currentMoveDirection()) > 0.99f) {
            ++running;
            // The tolerance is a fifth of the step: at a Speed of 6 a frame covers 0.1, give or
            // take 0.02.
            EXPECT_NEAR(step, enemy->Speed / 60.0f, 0.2f * enemy->Speed / 60.0f) << "frame " << i;
        } else if (enemy->currentState() == 1) {
            EXPECT_LT(step, 1e-4f) << "frame " << i;
        }
        last = p;
    }
    EXPECT_TRUE(enemy->grounded());
    // Makes sure the animal ran for more than a second in all. Without this the speed check could
    // pass by never being reached.
    EXPECT_GT(running, 60);
    for (const std::string& line : platform::Log::lines())
        EXPECT_EQ(line.find("no child"), std::string::npos) << line;
}

TEST_P(AnimalLife, TheAimRaySeesTheZonesAndNeverTheCapsule) {
    GameObject* animal = spawn();
    // No frame has run since the spawn, so the colliders must be moved to their transforms by hand
    // before a ray can meet them.
    Physics::syncTransforms();
    const AnimalInfo& info = animalInfo(GetParam());
    // Grows with the animal so that rays start outside it: a size of 2 gives 30. Rays are twice as
    // long and so pass right through to the other side.
    const float reach = 10.0f * info.size + 10.0f;

    // From straight ahead of the head, at the head.
    const glm::vec3 head = findPart(*animal, "Head")->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(head + glm::vec3(0.0f, 0.0f, reach), {0.0f, 0.0f, -1.0f}, 2.0f * reach, hit,
                                 kZoneRays));
    EXPECT_EQ(hit.object->name(), "Head");

    // From the side, at the chest.
    const glm::vec3 chest = findPart(*animal, "Body")->transform().position();
    ASSERT_TRUE(Physics::raycast(chest + glm::vec3(reach, 0.0f, 0.0f), {-1.0f, 0.0f, 0.0f}, 2.0f * reach, hit,
                                 kZoneRays));
    EXPECT_EQ(hit.object->name(), "Body");

    // Low between the legs only the capsule stands: every layer sees it, the
    // zone rays pass.
    const float low =
        0.5f * findPart(*animal, "Body")->getComponent<platform::physics::Collider>()->bounds().min().y;
    // The ray runs at half the height of the body box's underside: a box starting at 0.8 is passed
    // at 0.4.
    ASSERT_TRUE(
        Physics::raycast({reach, low, 0.0f}, {-1.0f, 0.0f, 0.0f}, 2.0f * reach, hit, Physics::kAllLayers));
    EXPECT_EQ(hit.object.get(), animal);
    // Collects every hit, because a single ray would stop at the first object and could hide the
    // capsule behind it.
    for (const RaycastHit& h :
         Physics::raycastAll({reach, low, 0.0f}, {-1.0f, 0.0f, 0.0f}, 2.0f * reach, kZoneRays)) {
        EXPECT_NE(h.object.get(), animal);
    }
}

TEST_P(AnimalLife, KillingACopySwapsInTheDeadBodyOfTheKillingZone) {
    for (int suffix : {0, 2}) {
        // The second copy stands at x = 6, away from the first. The turn of 40 degrees makes a
        // body that ignored the animal's facing fail.
        GameObject* animal = spawn({3.0f * static_cast<float>(suffix), 0.0f, 4.0f},
                                   platform::Transform::euler({0.0f, 40.0f, 0.0f}));
        frames(20);
        auto* health = animal->getComponent<DamageManager>();
        // The animal is destroyed later in the test, so its fate is asked of this reference and
        // not of the raw pointer.
        const ObjectRef alive(animal);
        const glm::vec3 at = animal->transform().position();
        const glm::quat facing = animal->transform().rotation();
        // Position, facing and head pose are taken before the damage, as the body is compared with
        // the animal at the moment of death.
        const glm::quat skull = findPart(*animal, AnimalRig::kSkull)->transform().rotation();
        const int before = DamageManager::KilledAnimal;

        // Damage equal to all remaining health kills in one call, and the count and the swap are
        // checked with no frame in between.
        health->ApplyDamage(health->hp, glm::vec3(0.0f), 80.0f, suffix);
        EXPECT_EQ(DamageManager::KilledAnimal, before + 1);
        EXPECT_FALSE(animal->activeSelf());

        const std::string bodyName =
            std::string(animalKindName(GetParam())) + " Dead " + std::to_string(suffix);
        GameObject* body = engine().find(bodyName);
        ASSERT_NE(body, nullptr) << bodyName;
        const ObjectRef bodyRef(body);
        EXPECT_LT(glm::distance(body->transform().position(), at), 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999
        // allows a difference of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(body->transform().rotation(), facing)), 0.9999f);
        // Posed like the living animal the moment it died.
        EXPECT_GT(std::abs(glm::dot(findPart(*body, AnimalRig::kSkull)->transform().rotation(), skull)),
                  0.9999f);

        // It rolls onto its side and lies there; the living animal is gone after 1 s.
        frames(150);
        EXPECT_FALSE(alive.alive());
        ASSERT_TRUE(bodyRef.alive());
        const glm::vec3 up = findPart(*body, AnimalRig::kModel)->transform().up();
        // An upright model has an up.y of 1; below 0.3 it leans more than 72 degrees from the
        // vertical.
        EXPECT_LT(std::abs(up.y), 0.3f);
        EXPECT_TRUE(body->getComponent<platform::anim::ClipPlayer>()->isPlaying());
        ASSERT_TRUE(runUntil([&] { return !bodyRef.alive(); }, 300));
    }
    // The count is static, so this also needs it to be zero when the test starts: one kill for
    // each of the two suffixes.
    EXPECT_EQ(DamageManager::KilledAnimal, 2);
}

TEST_P(AnimalLife, ABulletIntoTheHeadKillsThroughTheZonesAndLeavesTheVitalShotsBody) {
    GameObject* animal = spawn({0.0f, 0.0f, 0.0f}, platform::Transform::euler({0.0f, 180.0f, 0.0f}));
    // Held still, so that the head stays where the shot is aimed.
    animal->getComponent<Enemy>()->setEnabled(false);
    frames(2);
    const glm::vec3 head = findPart(*animal, "Head")->transform().position();
    GameObject* bulletTemplate = buildBulletTemplate(engine());
    // Fired from 30 units away, level with the head and a little to the side.
    const glm::vec3 muzzle = head + glm::vec3(4.0f, 0.0f, -30.0f);
    const glm::quat aim = BulletFlight::lookRotation(glm::normalize(head - muzzle));
    GameObject* bullet = engine().instantiate(*bulletTemplate, nullptr, &muzzle, &aim);
    auto* flight = bullet->getComponent<BulletFlight>();
    flight->Damage = 1000;
    // The flight starts once the component is enabled, so the damage is set first.
    flight->setEnabled(true);
    const ObjectRef alive(animal);
    const std::string body = std::string(animalKindName(GetParam())) + " Dead 2";
    // The name ends in 2, the suffix of the vital zone, so finding this body shows that the head
    // took the hit and not the body zone.
    ASSERT_TRUE(runUntil([&] { return engine().find(body) != nullptr; }, 30));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    // The living animal is only switched off at this point; it is destroyed about a second later,
    // so the pointer is still valid for the next check.
    EXPECT_TRUE(alive.alive());
    EXPECT_FALSE(animal->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalLife, ::testing::ValuesIn(kAllAnimalKinds), kindTestName);

}  // namespace
