/*
 * Checks ray queries and terrain lookups against scenes whose distances can be worked out by hand.
 * The fixture lays out shapes along parallel lanes that run in +z, and a table of rays covers the
 * single-hit query; further tests bring bodies, layers, terrain and a destroyed object into the
 * same scene. Terrain results are compared with the scene helper's height function and, on a
 * turned and scaled field, with Bullet's own ray test. The fixture's shapes stand in the world
 * beside whatever a test adds, so new objects must keep off their lanes or reckon with them.
 */
#include <algorithm>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "PhysicsScene.h"
#include "platform/core/Random.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/BulletConvert.h"

using platform::physics::Physics;
using platform::physics::RaycastHit;

namespace {

// Every bit set but 2, 4, 26, 27 and 29: those five add up to 738197524, and taking them from -1
// gives -738197525. EveryLayerOfTheGameMask lists the same layers by hand, so the two must change
// together.
constexpr int kGameMask = -738197525;

// One ray and its outcome. The direction need not be a unit vector; length and distance are in
// world units all the same. The distance is not read when no hit is expected.
struct RayCase {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    const char* expected;  // nullptr: no hit
    float distance;
};

// Each lane has its own x, at least 10 from the next; near and far share x = 0. A box given no
// size is 2 wide, so near spans z 9 to 11 and a ray from the origin meets it at 9.
class RaycastTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        box("near", {0, 0, 10});
        sphere("far", {0, 0, 20}, 1.0f);
        box("box", {20, 0, 10});
        sphere("sphere", {30, 0, 10}, 1.0f);
        // Radius 0.5 and height 3 along axis 2, which is z: the capsule begins at 10 - 1.5 = 8.5,
        // so its table row starts at 8.499 where the box and sphere rows use 8.999.
        object("capsule", {40, 0, 10})->addComponent<platform::physics::CapsuleCollider>(0.5f, 3.0f, 2);
        box("trigger", {60, 0, 10})->getComponent<platform::physics::BoxCollider>()->setIsTrigger(true);
        // The backstop behind the lanes, z 29 to 31 and x -50 to 150. A ray that starts inside a
        // shape at z 10 must pass out of it and report this face, 29 - 10 = 19 away.
        box("wall", {50, 0, 30}, {200, 10, 2});
    }
};

// The slanted ray covers 0.001 in z along (0.1, 0, 1), so its path is 0.001 * sqrt(1.01) =
// 0.001005. The rows about cuts place near's face at a round distance from the start, such as 9 -
// (-41) = 50, to catch a face that is missed exactly there.
const RayCase kCases[] = {
    {"hit", {0, 0, 0}, {0, 0, 1}, 100, "near", 9},
    {"miss behind", {0, 0, 0}, {0, 0, -1}, 100, nullptr, 0},
    {"unnormalised direction", {0, 0, 0}, {0, 0, 5}, 100, "near", 9},
    {"short of the face", {0, 0, 0}, {0, 0, 1}, 8.99f, nullptr, 0},
    {"ends on the face", {0, 0, 0}, {0, 0, 1}, 9, "near", 9},
    {"inside a box", {20, 0, 10}, {0, 0, 1}, 100, "wall", 19},
    {"inside a sphere", {30, 0, 10}, {0, 0, 1}, 100, "wall", 19},
    {"inside a capsule", {40, 0, 10}, {0, 0, 1}, 100, "wall", 19},
    {"1 mm outside a box", {20, 0, 8.999f}, {0, 0, 1}, 100, "box", 0.001f},
    {"0.1 mm outside a box", {20, 0, 8.9999f}, {0, 0, 1}, 100, "box", 0.0001f},
    {"1 mm outside a sphere", {30, 0, 8.999f}, {0, 0, 1}, 100, "sphere", 0.001f},
    {"1 mm outside a capsule", {40, 0, 8.499f}, {0, 0, 1}, 100, "capsule", 0.001f},
    {"slanted, outside a box", {19.5f, 0, 8.999f}, {0.1f, 0, 1}, 100, "box", 0.001005f},
    {"through a trigger", {60, 0, 0}, {0, 0, 1}, 100, "wall", 29},
    {"zero length", {0, 0, 8.5f}, {0, 0, 1}, 0, nullptr, 0},
    {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, nullptr, 0},
    {"2000 units", {0, 0, -1969}, {0, 0, 1}, 2000, "near", 1978},
    {"face at a segment cut", {0, 0, -41}, {0, 0, 1}, 2000, "near", 50},
    {"face at the second cut", {0, 0, -141}, {0, 0, 1}, 2000, "near", 150},
    {"face at a later cut", {0, 0, -1541}, {0, 0, 1}, 2000, "near", 1550},
    {"2000 units, nothing", {0, 100, -1000}, {0, 0, 1}, 2000, nullptr, 0},
};

TEST_F(RaycastTest, ClosestHitTable) {
    for (const RayCase& c : kCases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::raycast(c.origin, c.direction, c.length, hit);
        ASSERT_EQ(got, c.expected != nullptr);
        // The overload without a hit record must give the same answer.
        EXPECT_EQ(got, Physics::raycast(c.origin, c.direction, c.length));
        // Leaving here also keeps the zero direction away from the normalize below, which cannot
        // give it a unit length.
        if (!got) continue;
        ASSERT_TRUE(hit.object);
        EXPECT_EQ(hit.object->name(), c.expected);
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(&hit.collider->gameObject(), hit.object.get());
        // The slack grows with the distance, as float precision falls: about 0.0001 for the short
        // rays and 0.0021 at 1978.
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f + c.distance * 1e-6f);
        const glm::vec3 dir = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + dir * hit.distance)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        EXPECT_LT(glm::dot(hit.normal, dir), 0.0f);
        // The fixture's shapes are colliders without a body.
        EXPECT_FALSE(hit.body);
    }
}

TEST_F(RaycastTest, AllHitsReturnEachColliderOnTheSegmentOnceNearestFirst) {
    // A body of two boxes on the lane: each box counts as its own collider.
    auto* b = body("rig", {0, 0, 40});
    // The position is in world space although a parent is given: a box of size 1 centred at z 43
    // is met at 42.5, as checked below.
    object("rigChild", {0, 0, 43}, 0, &b->gameObject())
        ->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f));
    const auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 50);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "far", "wall", "rig", "rigChild"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 19.0f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 29.0f, 1e-4f);
    EXPECT_NEAR(hits[3].distance, 39.5f, 1e-4f);
    EXPECT_NEAR(hits[4].distance, 42.5f, 1e-4f);
    // Both colliders name the parent's body, though none was added to rigChild itself.
    EXPECT_EQ(hits[3].body.get(), b);
    EXPECT_EQ(hits[4].body.get(), b);
    EXPECT_TRUE(Physics::raycastAll({0, 0, 0}, {0, 0, -1}, 50).empty());
    // Ending on the near box's face.
    const auto toFace = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 9);
    ASSERT_EQ(toFace.size(), 1u);
    EXPECT_EQ(toFace[0].object->name(), "near");
    // Inside the near box: it is not reported.
    const auto fromInside = Physics::raycastAll({0, 0, 10}, {0, 0, 1}, 25);
    // The segment runs from z 10 to 35: it meets far at 19 and the wall at 29, and ends short of
    // rig at 39.5.
    ASSERT_EQ(fromInside.size(), 2u);
    EXPECT_EQ(fromInside[0].object->name(), "far");
}

// The boxes are 1 wide and stand 3 apart, so each ray can meet only the box of its own layer. At y
// = 50 they are clear of the wall, which reaches up to y 5.
TEST_F(RaycastTest, EveryLayerOfTheGameMask) {
    for (int layer = 0; layer < 32; ++layer)
        box("layer" + std::to_string(layer), {static_cast<float>(layer) * 3.0f, 50, 10}, glm::vec3(1), layer);
    for (int layer = 0; layer < 32; ++layer) {
        SCOPED_TRACE(layer);
        const glm::vec3 from(static_cast<float>(layer) * 3.0f, 50, 0);
        const bool skipped = layer == 2 || layer == 4 || layer == 26 || layer == 27 || layer == 29;
        EXPECT_EQ(Physics::raycast(from, {0, 0, 1}, 20, kGameMask), !skipped);
        EXPECT_EQ(Physics::raycastAll(from, {0, 0, 1}, 20, kGameMask).size(), skipped ? 0u : 1u);
        // With no mask given, layer 2 alone is left out; kAllLayers brings it back.
        EXPECT_EQ(Physics::raycast(from, {0, 0, 1}, 20), layer != 2);
        EXPECT_TRUE(Physics::raycast(from, {0, 0, 1}, 20, Physics::kAllLayers));
    }
}

// No frame runs between setLayer and the ray, so a layer noted only at the last step would fail
// here. Layer 2 is the one that the default mask skips.
TEST_F(RaycastTest, LayerChangesCountAtTheNextQuery) {
    GameObject* near = engine().find("near");
    near->setLayer(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "far");
    near->setLayer(0);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "near");
}

TEST_F(RaycastTest, TerrainIsHitWhereItIsDrawn) {
    const glm::vec3 corner(-100, -20, -100);
    const float spacing = 2.0f;
    terrain(corner, 65, spacing);
    // Points inside cells on both sides of the diagonal, on the diagonal and on sample corners.
    const glm::vec2 points[] = {{-99.3f, -98.1f}, {-98.1f, -99.3f}, {-57.0f, -57.0f}, {-31.5f, -63.2f},
                                {10.0f, 12.0f},   {-41.0f, -39.0f}, {25.7f, -80.9f},  {-60.0f, 20.0f}};
    // p.y holds the world z. The place in the grid is (p + 100) / 2: (10, 12) gives 55 and 56, a
    // sample corner, and (-57, -57) gives 21.5 twice, the middle of a cell and so on its diagonal
    // whichever way that runs.
    for (const glm::vec2& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({p.x, 10, p.y}, {0, -1, 0}, 100, hit));
        EXPECT_EQ(hit.object->name(), "terrain");
        EXPECT_NEAR(hit.point.y, terrainHeight(corner, spacing, p.x, p.y), 1e-3f);
        EXPECT_NEAR(hit.point.x, p.x, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.0f);
        // From below, the terrain is not hit.
        EXPECT_FALSE(Physics::raycast({p.x, -40, p.y}, {0, 1, 0}, 30));
        const auto all = Physics::raycastAll({p.x, 10, p.y}, {0, -1, 0}, 100);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].distance, hit.distance, 1e-4f);
    }
    // A long shallow ray over several hills: the terrain once, at its nearest hit.
    const glm::vec3 from(-99.5f, -19.0f, -60.5f);
    // The ray falls 0.005 per unit, about 0.6 over the width of the field, so it can enter more
    // than one hill.
    const glm::vec3 dir = glm::normalize(glm::vec3(1, -0.005f, 0));
    RaycastHit first;
    ASSERT_TRUE(Physics::raycast(from, dir, 2000, first));
    const auto all = Physics::raycastAll(from, dir, 2000);
    ASSERT_EQ(std::count_if(all.begin(), all.end(),
                            [](const RaycastHit& h) { return h.object->name() == "terrain"; }),
              1);
    EXPECT_NEAR(all.front().distance, first.distance, 1e-3f);
}

// The ground straight below through the terrain alone: what stands on it is
// ignored, the layer mask counts, and nothing is found off the field, above
// the start or beyond the drop.
TEST_F(RaycastTest, TerrainBelowSeesTheHeightfieldOnly) {
    const glm::vec3 corner(-100, -20, -100);
    const float spacing = 2.0f;
    GameObject* field = terrain(corner, 65, spacing);
    // The rock reaches from 1 below the ground to 3 above it, and the first case starts level with
    // its top.
    box("rock", {-57.0f, terrainHeight(corner, spacing, -57.0f, -57.0f) + 1.0f, -57.0f}, glm::vec3(4.0f));
    struct Case {
        glm::vec3 from;
        float drop;
        int mask;
        bool found;
    };
    const float atRock = terrainHeight(corner, spacing, -57.0f, -57.0f);
    const Case cases[] = {
        {{-57.0f, atRock + 3.0f, -57.0f}, 10.0f, Physics::kAllLayers, true},  // through the rock
        {{-31.5f, 10.0f, -63.2f}, 40.0f, Physics::kAllLayers, true},
        {{10.0f, 12.0f, 12.0f}, 40.0f, 1 << 0, true},
        {{10.0f, 12.0f, 12.0f}, 40.0f, 1 << 3, false},                  // another layer
        {{10.0f, 12.0f, 12.0f}, 1.0f, Physics::kAllLayers, false},      // too far down
        {{-31.5f, -30.0f, -63.2f}, 40.0f, Physics::kAllLayers, false},  // under the ground
        {{140.0f, 10.0f, 0.0f}, 40.0f, Physics::kAllLayers, false},     // off the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z);
        // A marker value: after a miss it must still be there, which shows that a failed lookup
        // leaves y alone.
        float y = -999.0f;
        ASSERT_EQ(Physics::terrainBelow(c.from, c.drop, y, c.mask), c.found);
        if (c.found) {
            EXPECT_NEAR(y, terrainHeight(corner, spacing, c.from.x, c.from.z), 1e-3f);
        } else {
            EXPECT_EQ(y, -999.0f);
        }
    }
    // A moved field is met where it now lies.
    field->transform().setPosition(corner + glm::vec3(0.0f, 5.0f, 0.0f));
    float y = 0.0f;
    // Neither a frame nor an explicit sync has run since the move, so the lookup itself has to
    // pick up the new position.
    ASSERT_TRUE(Physics::terrainBelow({10.0f, 20.0f, 12.0f}, 60.0f, y));
    EXPECT_NEAR(y, terrainHeight(corner, spacing, 10.0f, 12.0f) + 5.0f, 1e-3f);
}

// The engine walks terrain cells itself; Bullet's own heightfield ray is the
// reference, on a field moved, turned and scaled.
TEST_F(RaycastTest, TerrainHitsAgreeWithBulletsHeightfield) {
    GameObject* t = terrain({-30, -20, 40}, 40, 1.5f);
    t->transform().setEulerAngles({0, 30, 0});
    t->transform().setLocalScale({1.5f, 2.0f, 0.75f});
    // The rayTest below goes straight to Bullet, past the engine's queries, so the new transform
    // has to reach Bullet first.
    Physics::syncTransforms();
    btDiscreteDynamicsWorld& raw = platform::physics::bulletWorld(world());
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 from(platform::Random::range(-40.0f, 60.0f), platform::Random::range(-15.0f, 5.0f),
                             platform::Random::range(0.0f, 100.0f));
        const glm::vec3 dir = glm::normalize(glm::vec3(platform::Random::range(-1.0f, 1.0f),
                                                       platform::Random::range(-1.0f, 0.2f),
                                                       platform::Random::range(-1.0f, 1.0f)));
        const btVector3 a = platform::physics::toBt(from), b = platform::physics::toBt(from + dir * 200.0f);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        // The engine's terrain is hit from above only; without this flag Bullet would report its
        // underside as well.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        raw.rayTest(a, b, cb);
        // Of the shapes here only the heightfield is concave. A ray stopped first by a box, sphere
        // or capsule counts as no terrain hit on both sides of the comparison.
        const bool rawTerrain = cb.hasHit() && cb.m_collisionObject->getCollisionShape()->isConcave();
        RaycastHit hit;
        const bool got = Physics::raycast(from, dir, 200.0f, hit) && hit.object.get() == t;
        ASSERT_EQ(got, rawTerrain) << i;
        if (!got) continue;
        ++hits;
        // Bullet's fraction runs from 0 to 1 between a and b, which lie 200 apart: 0.25 stands for
        // 50 units.
        EXPECT_NEAR(hit.distance, cb.m_closestHitFraction * 200.0f, 2e-3f) << i;
        EXPECT_GT(glm::dot(hit.normal, glm::normalize(platform::physics::toGlm(cb.m_hitNormalWorld))), 0.999f)
            << i;
    }
    // Keeps the test from passing merely because hardly any ray met the terrain.
    EXPECT_GT(hits, 100);
}

TEST_F(RaycastTest, HitsReadEmptyOnceTheColliderIsRemoved) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    engine().destroy(hit.object.get());
    // After this frame the handles kept in hit must read empty rather than dangle, and the next
    // ray must pass where near stood.
    frames(1);
    EXPECT_FALSE(hit.object);
    EXPECT_FALSE(hit.collider);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "far");
}

// A bare engine in place of the fixture, with nothing added to it: the queries must report no hit
// rather than rely on a world being there.
TEST(RaycastWithoutWorld, NothingIsHit) {
    platform::Engine engine;
    platform::physics::RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_TRUE(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 10).empty());
}

}  // namespace
