#include "PhysicsScene.h"

using platform::physics::CapsuleMover;

namespace {

class CapsuleMoverTest : public PhysicsScene {
protected:
    CapsuleMover* mover(const glm::vec3& at) {
        GameObject* o = object("walker", at);
        auto* m = o->addComponent<CapsuleMover>();
        m->setCentre({0, 1, 0});  // feet at the object's origin
        return m;
    }
    // Falls by gravity-like steps until grounded.
    static bool settle(CapsuleMover* m, int steps = 200) {
        for (int i = 0; i < steps && !m->isGrounded(); ++i) m->move({0, -0.3f, 0});
        return m->isGrounded();
    }
};

TEST_F(CapsuleMoverTest, LandsOnTerrainAndReportsGrounded) {
    const glm::vec3 corner(-32, -5, -32);
    terrain(corner, 33, 2.0f);
    CapsuleMover* m = mover({3.3f, 20, -7.1f});
    EXPECT_FALSE(m->isGrounded());
    ASSERT_TRUE(settle(m));
    const glm::vec3 feet = m->transform().position();
    // Resting on the terrain below its lowest point, within its skin.
    EXPECT_NEAR(feet.x, 3.3f, 0.3f);
    const float ground = terrainHeight(corner, 2.0f, feet.x, feet.z);
    EXPECT_GE(feet.y, ground - 0.02f);
    EXPECT_LE(feet.y, ground + m->skinWidth() + 0.8f);  // the round bottom meets slopes off-centre
    EXPECT_TRUE(m->collisionFlags() & platform::physics::kMoverBelow);
    // Pressing down keeps it where it is, grounded.
    const glm::vec3 before = m->transform().position();
    for (int i = 0; i < 20; ++i) m->move({0, -1.0f, 0});
    EXPECT_TRUE(m->isGrounded());
    EXPECT_NEAR(glm::length(m->transform().position() - before), 0.0f, 0.05f);
    // Walking over the hills with gravity keeps it on the ground.
    for (int i = 0; i < 100; ++i) m->move({0.1f, -0.5f, 0.05f});
    EXPECT_TRUE(m->isGrounded());
    const glm::vec3 p = m->transform().position();
    EXPECT_GT(p.x, before.x + 5.0f);
    EXPECT_GE(p.y, terrainHeight(corner, 2.0f, p.x, p.z) - 0.02f);
}

TEST_F(CapsuleMoverTest, WallsStopAndSlideStepsAndSlopes) {
    box("floor", {0, -1, 0}, {100, 2, 100});
    box("wall", {5, 2, 0}, {2, 4, 40});         // face at x = 4
    box("step", {-5, 0.1f, 0}, {2, 0.2f, 2});   // 0.2 high: climbed
    box("ledge", {0, 0.3f, -5}, {2, 0.6f, 2});  // 0.6 high: blocks
    CapsuleMover* m = mover({0, 0.5f, 0});
    ASSERT_TRUE(settle(m));
    for (int i = 0; i < 40; ++i) m->move({0.2f, -0.1f, 0.05f});
    const glm::vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, 4.0f - 0.5f - m->skinWidth(), 0.02f);
    EXPECT_GT(p.z, 1.5f);  // slid along the wall
    EXPECT_TRUE(m->isGrounded());
    EXPECT_TRUE(m->collisionFlags() & platform::physics::kMoverSides);

    m->transform().setPosition({-2, 0.1f, 0});
    for (int i = 0; i < 15; ++i) m->move({-0.2f, -0.1f, 0});
    EXPECT_NEAR(m->transform().position().y, 0.2f + m->skinWidth(), 0.03f);

    m->transform().setPosition({0, 0.1f, -2});
    for (int i = 0; i < 15; ++i) m->move({0, -0.1f, -0.2f});
    // Its round bottom meets the ledge's edge a little before its side would.
    EXPECT_GT(m->transform().position().z, -4.0f + 0.5f);
    EXPECT_LT(m->transform().position().z, -4.0f + 1.0f);
    EXPECT_LT(m->transform().position().y, 0.2f);
}

struct SlopeCase {
    const char* name;
    float degrees;     // the ramp's rise
    float slopeLimit;  // 45 is the default
    bool climbs;
};

class SlopeTest : public CapsuleMoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, RampsUpToTheSlopeLimitAreClimbedAndSteeperOnesStopIt) {
    const SlopeCase& c = GetParam();
    box("floor", {0, -1, 0}, {100, 2, 100});
    // A slab rising towards +X, its lower half under the floor; its top face
    // meets the floor near x = 0.
    const float rise = glm::radians(c.degrees);
    GameObject* ramp = box("ramp", {0.25f / std::sin(rise), 0, 0}, {30, 0.5f, 8});
    ramp->transform().setEulerAngles({0, 0, c.degrees});
    CapsuleMover* m = mover({-3, 0.1f, 0});
    ASSERT_TRUE(settle(m));
    EXPECT_EQ(m->slopeLimit(), 45.0f);
    m->setSlopeLimit(c.slopeLimit);
    for (int i = 0; i < 80; ++i) m->move({0.1f, -0.3f, 0});
    const glm::vec3 p = m->transform().position();
    SCOPED_TRACE(testing::Message() << "feet at " << p.x << ", " << p.y);
    if (c.climbs) {
        EXPECT_GT(p.x, 3.0f);
        EXPECT_GT(p.y, 3.0f * std::tan(rise) - 0.1f);
        EXPECT_TRUE(m->isGrounded());
    } else {
        EXPECT_LT(p.x, 0.5f);
        EXPECT_LT(p.y, m->stepOffset() + 0.3f) << "no higher than a step up the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SlopeTest,
                         ::testing::Values(SlopeCase{"Gentle20", 20, 45, true},
                                           SlopeCase{"Steep40", 40, 45, true},
                                           SlopeCase{"TooSteep55", 55, 45, false},
                                           SlopeCase{"Steep55UnderALimitOf60", 55, 60, true},
                                           SlopeCase{"Gentle20OverALimitOf10", 20, 10, false},
                                           SlopeCase{"Wall75", 75, 45, false}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(CapsuleMoverTest, DoesNotCollideWithItsOwnParts) {
    box("floor", {0, -1, 0}, {20, 2, 20});
    CapsuleMover* m = mover({0, 0.1f, 0});
    GameObject* zone = object("headZone", {0, 1.5f, 0.6f}, 0, &m->gameObject());
    zone->addComponent<platform::physics::BoxCollider>(glm::vec3(0.5f));
    ASSERT_TRUE(settle(m));
    for (int i = 0; i < 10; ++i) m->move({0, -0.1f, 0.2f});
    EXPECT_NEAR(m->transform().position().z, 2.0f, 0.05f);
    // Rays from inside the capsule do not hit it; its own head zone is hit from outside.
    EXPECT_FALSE(platform::physics::Physics::raycast(m->bounds().centre, {0, -1, 0}, 0.2f));
}

// Colliders off its collision layers neither stop it nor push it out; the
// rest still do.
TEST_F(CapsuleMoverTest, CollidesOnlyWithItsCollisionLayers) {
    box("floor", {0, -1, 0}, {40, 2, 40});
    box("ghost", {0, 1, 3}, {4, 2, 1}, 10);
    box("wall", {0, 1, 8}, {4, 2, 1}, 0);
    CapsuleMover* m = mover({0, 0.1f, 0});
    m->setCollisionLayers(~(1 << 10));
    ASSERT_TRUE(settle(m));
    for (int i = 0; i < 40; ++i) m->move({0, -0.1f, 0.25f});
    const float z = m->transform().position().z;
    EXPECT_GT(z, 4.0f) << "through the ghost";
    EXPECT_LT(z, 7.5f - m->radius() + 0.01f) << "stopped by the wall";
    // Standing inside the ghost: nothing pushes it out.
    m->transform().setPosition({0, 0.1f, 3.0f});
    m->move({0, -0.05f, 0});
    EXPECT_NEAR(m->transform().position().z, 3.0f, 1e-4f);
    m->setCollisionLayers(~0);
    m->move({0, -0.05f, 0});
    EXPECT_GT(std::abs(m->transform().position().z - 3.0f), 0.4f) << "pushed out once it counts";
}

}  // namespace
