/*
 * Checks which objects hear the trigger and collision hooks, and how often. A logging component is
 * added to the objects of interest and counts its calls while the test advances the physics by
 * hand with step(). Changes to transforms, velocities or the enabled flag are made between steps,
 * and the counts are read after the next one.
 */
#include "PhysicsScene.h"
#include "platform/core/Contact.h"

namespace {

class ContactLog : public platform::ComponentOf<ContactLog> {
public:
    int triggerEnter = 0, triggerExit = 0, collisionEnter = 0, collisionExit = 0;
    // Written only on entry, so after an exit they still name the object of the latest entry.
    platform::ObjectRef lastOther, lastSelf;
    void onTriggerEnter(const platform::Contact& k) override {
        ++triggerEnter;
        lastOther = k.other;
        lastSelf = k.self;
    }
    void onTriggerExit(const platform::Contact&) override { ++triggerExit; }
    void onCollisionEnter(const platform::Contact& k) override {
        ++collisionEnter;
        lastOther = k.other;
    }
    void onCollisionExit(const platform::Contact&) override { ++collisionExit; }
};

using ContactTest = PhysicsScene;

TEST_F(ContactTest, TriggerCallsBothObjectsOncePerEntry) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<platform::physics::BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    // The body's collider sits on a child: the child and the body's object hear it.
    auto* b = object("runner", {-5, 0, 0})->addComponent<platform::physics::PhysicsBody>();
    b->setUseGravity(false);
    GameObject* part = object("part", {-5, 0, 0}, 0, &b->gameObject());
    part->addComponent<platform::physics::SphereCollider>(0.3f);
    auto* bodyLog = b->gameObject().addComponent<ContactLog>();
    auto* partLog = part->addComponent<ContactLog>();
    // At 0.02 a step this is 0.1 units, so 100 steps lead from x = -5 to about 5. The sphere
    // overlaps the zone only between about -1.3 and 1.3.
    b->setVelocity({5, 0, 0});
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        for (int i = 0; i < 100; ++i) step();  // through the zone and out
        EXPECT_EQ(zoneLog->triggerEnter, pass);
        EXPECT_EQ(zoneLog->triggerExit, pass);
        EXPECT_EQ(bodyLog->triggerEnter, pass);
        EXPECT_EQ(partLog->triggerEnter, pass);
        EXPECT_EQ(partLog->triggerExit, pass);
        // Sends the body back through the zone, so the second pass must add exactly one more entry
        // and exit.
        b->setVelocity(-b->velocity());
    }
    // The other object is the one that holds the collider, not the body's object above it.
    EXPECT_EQ(zoneLog->lastOther.get()->name(), "part");
    EXPECT_EQ(partLog->lastOther.get(), zone);
    EXPECT_EQ(partLog->lastSelf.get(), part);
    EXPECT_EQ(zoneLog->collisionEnter + bodyLog->collisionEnter, 0);
}

TEST_F(ContactTest, CapsuleMoverEntersTriggers) {
    GameObject* zone = box("zone", {3, 0, 0}, {2, 4, 2});
    zone->getComponent<platform::physics::BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* player = object("player", {0, 0, 0});
    auto* mover = player->addComponent<platform::physics::CapsuleMover>();
    auto* playerLog = player->addComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.2 add up to 6 units, past the zone that spans x = 2 to 4. The step
        // after each move lets the physics notice the overlap.
        mover->move({0.2f, 0, 0});
        step();
    }
    EXPECT_GT(player->transform().position().x, 5.0f);  // triggers do not block
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(playerLog->triggerEnter, 1);
    EXPECT_EQ(playerLog->triggerExit, 1);
}

TEST_F(ContactTest, MovedTriggerFindsRestingBodiesAndMovers) {
    box("ground", {0, -1, 0}, {40, 2, 40});
    platform::physics::PhysicsBody* crate = body("crate", {0, 0.5f, 0}, true);
    GameObject* player = object("player", {10, 0, 0});
    player->addComponent<platform::physics::CapsuleMover>()->setCentre({0, 1, 0});
    // The limit of 300 keeps a crate that never settles from hanging the test; the assertion below
    // then reports it.
    for (int i = 0; i < 300 && !crate->isSleeping(); ++i) step();
    ASSERT_TRUE(crate->isSleeping());
    // At z = 20 the zone is far from both the crate and the player, so the first step must report
    // nothing.
    GameObject* zone = box("zone", {5, 0.5f, 20}, {1, 1, 1});
    zone->getComponent<platform::physics::BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    step();
    EXPECT_EQ(zoneLog->triggerEnter, 0);
    // Neither the crate nor the player moves from here on, so the moved trigger alone has to bring
    // about the entries.
    zone->transform().setPosition({0, 0.5f, 0});
    step();
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    // One step both leaves the crate and reaches the player: a second entry and the first exit.
    zone->transform().setPosition({10, 1.0f, 0});
    step();
    EXPECT_EQ(zoneLog->triggerEnter, 2);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->lastOther.get(), player);
}

TEST_F(ContactTest, TriggerDisabledInsideEndsWithoutExitAndReentersWhenEnabled) {
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    auto* collider = zone->getComponent<platform::physics::BoxCollider>();
    collider->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    // Without gravity the body stays inside the zone for the whole test.
    body("resting", {0, 0, 0});
    step();
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    collider->setEnabled(false);
    step();
    collider->setEnabled(true);
    step();
    EXPECT_EQ(zoneLog->triggerEnter, 2);
    // Disabling drops the contact silently, so code that pairs enter with exit cannot count on an
    // exit here.
    EXPECT_EQ(zoneLog->triggerExit, 0);
}

TEST_F(ContactTest, CollisionHookOnBodyAndWhatItHits) {
    GameObject* ground = box("ground", {0, -1, 0}, {20, 2, 20});
    auto* groundLog = ground->addComponent<ContactLog>();
    platform::physics::PhysicsBody* b = body("crate", {0, 2, 0}, true);
    auto* crateLog = b->gameObject().addComponent<ContactLog>();
    for (int i = 0; i < 100; ++i) step();
    // The crate goes on resting after it lands, and the lasting contact must not count as a new
    // entry.
    EXPECT_EQ(crateLog->collisionEnter, 1);
    EXPECT_EQ(groundLog->collisionEnter, 1);
    EXPECT_EQ(crateLog->lastOther.get(), ground);
    // Ten steps of 0.02 at a speed of 8 lift the crate by at most 1.6 units, enough to part it
    // from the ground.
    b->addForce({0, 8, 0}, platform::physics::ForceMode::VelocityChange);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(crateLog->collisionExit, 1);
    EXPECT_EQ(groundLog->collisionExit, 1);
}

}  // namespace
