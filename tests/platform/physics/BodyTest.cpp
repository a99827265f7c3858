/*
 * Checks how physics bodies move, rest, sleep and disappear, mostly by stepping the physics world
 * by hand and comparing the result with simple arithmetic. Some tests run whole engine frames
 * instead, where the engine's loop does the stepping or a destroyed object has to go. Raycasts
 * serve as a second witness: they show where the colliders really are, independently of the
 * transforms. The last test removes bodies from inside the hooks that a step calls, and then
 * counts what is left.
 */
#include "PhysicsScene.h"
#include "platform/core/Contact.h"
#include "platform/core/Time.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::physics::ForceMode;
using platform::physics::PhysicsBody;

namespace {

using BodyTest = PhysicsScene;

TEST_F(BodyTest, MovesByVelocityTimesTheStepInOneStep) {
    PhysicsBody* b = body("bullet", {1, 2, 3});
    // Drag would slow the body within the step and spoil the plain product: 790 * 0.02 = 15.8,
    // which takes z from 3 to 18.8.
    b->setDrag(0.0f);
    b->setVelocity({0, 0, 790});
    step(0.02f);
    EXPECT_NEAR(b->transform().position().z, 3.0f + 15.8f, 1e-4f);
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(b->velocity().z, 790.0f, 1e-3f);
    // The engine's own loop steps the world by the fixed step in force.
    platform::Time::setFixedDeltaTime(1.0f / 60.0f);
    // Expects one fixed step per frame, each adding 790 / 60, or about 13.17 units.
    frames(3);
    EXPECT_NEAR(b->transform().position().z, 18.8f + 3 * 790.0f / 60.0f, 1e-3f);
}

struct ForceCase {
    ForceMode mode;
    float expectedDv;  // for a force of 10 on a body of mass 2 over a 0.02 s step
};

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    // Mass counts for Force and Impulse only, and the step length for Force and Acceleration only.
    // The four results are 0.1, 0.2, 5 and 10.
    const ForceCase cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                               {ForceMode::Acceleration, 10.0f * 0.02f},
                               {ForceMode::Impulse, 10.0f / 2.0f},
                               {ForceMode::VelocityChange, 10.0f}};
    int i = 0;
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsBody* b = body("b" + std::to_string(i), {static_cast<float>(i) * 10.0f, 0, 0});
        b->setMass(2.0f);
        b->addForce({10, 0, 0}, c.mode);
        step(0.02f);
        EXPECT_NEAR(b->velocity().x, c.expectedDv, 1e-4f);
        // Continuous forces last one step.
        step(0.02f);
        EXPECT_NEAR(b->velocity().x, c.expectedDv, 1e-4f);
        // Each body is gone before the next is made, so a single body is under test at a time.
        engine().destroy(&b->gameObject());
        frames(1);
        ++i;
    }
}

TEST_F(BodyTest, GravityDragAndTorque) {
    // Four bodies 10 units apart, so that they cannot touch and each shows one effect alone.
    PhysicsBody* falling = body("falling", {0, 100, 0}, true);
    PhysicsBody* floating = body("floating", {10, 100, 0}, false);
    PhysicsBody* dragged = body("dragged", {20, 100, 0}, false);
    dragged->setDrag(5.0f);
    dragged->setVelocity({10, 0, 0});
    PhysicsBody* spun = body("spun", {30, 100, 0}, false);
    spun->setAngularDrag(0.0f);
    spun->addTorque({0, 1, 0}, ForceMode::VelocityChange);
    step(0.02f);
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(falling->transform().position().y, 100.0f);
    EXPECT_EQ(floating->transform().position(), glm::vec3(10, 100, 0));
    // One step of drag takes off the share 5 * 0.02, which leaves 9 of the 10.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
    EXPECT_NEAR(spun->angularVelocity().y, 1.0f, 1e-4f);
    EXPECT_GT(glm::angle(spun->transform().rotation()), 0.0f);
    // Changes gravity for the whole world, so it has to follow the checks above. The falling body
    // must keep the speed it has, neither gaining more nor losing it.
    platform::physics::Physics::setGravity({0, 0, 0});
    const float vy = falling->velocity().y;
    step(0.02f);
    EXPECT_NEAR(falling->velocity().y, vy, 1e-5f);
}

TEST_F(BodyTest, ForceAtAnOffsetPointPushesAndTurns) {
    PhysicsBody* b = body("b", {0, 0, 0});
    // The push along z acts 1 unit to the side of the centre, which gives it a lever arm about the
    // y axis. Both velocities are read without a step in between, so the impulse has to act at
    // once.
    b->addForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().z, 10.0f, 1e-4f);
    EXPECT_GT(glm::length(b->angularVelocity()), 0.1f);
}

TEST_F(BodyTest, FallsOntoTheGroundAndRests) {
    box("ground", {0, -1, 0}, {20, 2, 20});
    PhysicsBody* b = body("crate", {0, 3, 0}, true);
    for (int i = 0; i < 200; ++i) step();
    // The ground's top is at y = 0, so a crate one unit high comes to rest with its centre at 0.5.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(b->velocity()), 0.05f);
}

TEST_F(BodyTest, RestingBodyWakesWhenItsSupportGoes) {
    box("ground", {0, -10, 0}, {20, 2, 20});
    GameObject* shelf = box("shelf", {0, -1, 0}, {4, 2, 4});
    PhysicsBody* b = body("crate", {0, 0.5f, 0}, true);
    // The crate starts in contact with the shelf, whose top is at 0, and gets up to 300 steps to
    // fall asleep.
    for (int i = 0; i < 300 && !b->isSleeping(); ++i) step();
    ASSERT_TRUE(b->isSleeping());
    engine().destroy(shelf);
    frames(1);
    for (int i = 0; i < 100; ++i) step();
    // The lower ground's top is at -9, so the crate ends at -8.5. A body that slept on would still
    // hang at 0.5.
    EXPECT_NEAR(b->transform().position().y, -8.5f, 0.05f);
}

TEST_F(BodyTest, MovingTheObjectMovesTheBodyAndKeepsItsVelocity) {
    PhysicsBody* b = body("b", {0, 0, 0});
    b->setVelocity({1, 0, 0});
    b->transform().setPosition({50, 0, 0});
    platform::physics::RaycastHit hit;
    // Cast before any step, so the collider must have followed the transform at once.
    ASSERT_TRUE(platform::physics::Physics::raycast({50, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.body.get(), b);
    step(0.02f);
    // The 0.02 beyond 50 shows both that the step started from the new place and that the velocity
    // of 1 survived the move.
    EXPECT_NEAR(b->transform().position().x, 50.02f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsObjectAndIgnoresForces) {
    PhysicsBody* b = body("k", {0, 0, 0}, true);
    b->setIsKinematic(true);
    // The body was created with gravity on, so the step below shows that neither gravity nor this
    // force moves it.
    b->addForce({100, 0, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_EQ(b->transform().position(), glm::vec3(0.0f));
    b->transform().setPosition({3, 0, 0});
    step();
    EXPECT_EQ(b->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_TRUE(platform::physics::Physics::raycast({3, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(BodyTest, ChildCollidersFormOneBodyThatDrivesTheTree) {
    PhysicsBody* b = body("animal", {0, 0, 0});
    GameObject* head = object("head", {0, 1, 2}, 0, &b->gameObject());
    auto* headBox = head->addComponent<platform::physics::BoxCollider>(glm::vec3(0.5f));
    EXPECT_EQ(headBox->attachedBody(), b);
    b->setVelocity({0, 0, 10});
    step(0.1f);
    // The head starts at z = 2 and is carried along by the root's body: 10 * 0.1 adds 1. The ray
    // below then names the head as the object hit but the root's body as its owner.
    EXPECT_NEAR(head->transform().position().z, 3.0f, 1e-4f);
    platform::physics::RaycastHit hit;
    ASSERT_TRUE(platform::physics::Physics::raycast({0, 5, 3}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object.get(), head);
    EXPECT_EQ(hit.body.get(), b);
    // Without the body the colliders stand on their own where they are.
    b->setEnabled(false);
    EXPECT_EQ(headBox->attachedBody(), nullptr);
    EXPECT_TRUE(platform::physics::Physics::raycast({0, 5, 3}, {0, -1, 0}, 10));
    b->setEnabled(true);
    EXPECT_EQ(headBox->attachedBody(), b);
}

// Removes bodies and objects from inside physics-step and contact hooks.
class Saboteur : public platform::ComponentOf<Saboteur> {
public:
    platform::ObjectRef victim;
    int entered = 0;
    void onPhysicsStep() override {
        // Runs in each physics step; without a victim it does nothing, as for the paired
        // saboteurs.
        if (GameObject* v = victim.get()) v->setActive(false);
    }
    void onCollisionEnter(const platform::Contact& k) override {
        ++entered;
        GameObject* o = k.other.get();
        // Only another saboteur is switched off, so touching the ground leaves the ground alone.
        // After that this object disables its own body and destroys itself while the contact is
        // still being reported.
        if (o && o->getComponent<Saboteur>()) o->setActive(false);
        if (auto* b = getComponent<PhysicsBody>()) b->setEnabled(false);
        engine().destroy(&gameObject());
    }
};

TEST_F(BodyTest, BodiesRemovedMidStepOrInContactHooksLeaveNothingBehind) {
    box("ground", {0, -1, 0}, {40, 2, 40});
    // Kept as Ref and not as plain pointers, because half of these components will be destroyed
    // and the test has to tell which. The pairs sit at x = 0 and 0.9, 3 and 3.9, and so on: unit
    // boxes overlap within a pair but do not reach the next one.
    std::vector<platform::Ref<Saboteur>> saboteurs;
    // Overlapping pairs: the first of a pair to hear the contact removes the other.
    for (int i = 0; i < 8; ++i) {
        // NOLINTBEGIN(bugprone-integer-division): whole rows
        PhysicsBody* b =
            body("s" + std::to_string(i),
                 {static_cast<float>(i / 2) * 3.0f + static_cast<float>(i % 2) * 0.9f, 2.0f, 0}, true);
        // NOLINTEND(bugprone-integer-division)
        saboteurs.emplace_back(b->gameObject().addComponent<Saboteur>());
    }
    // Another one falls later and is removed mid-step by a physics-step hook.
    PhysicsBody* target = body("target", {20, 5, 5}, true);
    auto* remover = object("remover", {0, 50, 0})->addComponent<Saboteur>();
    remover->victim = ObjectRef(&target->gameObject());
    platform::Time::setFixedDeltaTime(1.0f / 60.0f);
    frames(60);
    EXPECT_FALSE(target->gameObject().activeSelf());
    int heard = 0;
    for (const auto& s : saboteurs) {
        if (s) {
            // A survivor was switched off by its partner before it could react itself.
            EXPECT_FALSE(s->gameObject().activeSelf());
        } else {
            ++heard;
        }
    }
    // One of each of the four pairs heard the contact and destroyed itself. No body may remain,
    // neither from the destroyed objects nor from the ones that are merely inactive.
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_NE(engine().find("ground"), nullptr);
}

}  // namespace
