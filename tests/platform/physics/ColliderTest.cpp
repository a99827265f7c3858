/*
 * Checks that colliders stay in step with the objects that carry them, judged by ray queries,
 * bounds and the world's collider count. The tests build objects with the fixture's helpers,
 * change a pose, parent, size or active flag, then cast rays at the old and new places. A changed
 * pose reaches the queries through Physics::syncTransforms() or a run frame, so one of these comes
 * before rays that expect a moved object. One parameterised test runs the same checks over a table
 * of ways to move a leaf object.
 */
#include "PhysicsScene.h"

using platform::GameObject;
using platform::physics::BoxCollider;
using platform::physics::Physics;
using platform::physics::RaycastHit;

namespace {

using ColliderTest = PhysicsScene;

TEST_F(ColliderTest, FollowsWorldPoseAndScaleThroughParents) {
    GameObject* root = object("root", {10, 0, 0});
    GameObject* child = engine().createObject("child", root);
    child->transform().setLocalPosition({0, 0, 5});
    auto* collider = child->addComponent<BoxCollider>(glm::vec3(2.0f), glm::vec3(0, 0, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 0, -10}, {0, 0, 1}, 50, hit));
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-4f);  // centre at local z 1: face at 5 + 1 - 1
    // Moving, turning and scaling the parent carries the collider along.
    root->transform().setPosition({0, 0, 0});
    root->transform().setEulerAngles({0, 90, 0});  // local +Z now points along world +X
    root->transform().setLocalScale(glm::vec3(2.0f));
    EXPECT_TRUE(Physics::raycast({10, 0, -10}, {0, 0, 1}, 50));  // queries of this frame saw the old pose
    // Without this call the next ray would still find the box at its old place, as the query above
    // does.
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast({-10, 0, 0}, {1, 0, 0}, 50, hit));
    EXPECT_EQ(hit.collider.get(), collider);
    // Centre at world x = 2 x (5 + 1) = 12, half size 2: face at 10.
    EXPECT_NEAR(hit.point.x, 10.0f, 1e-3f);
    const platform::physics::Bounds b = collider->bounds();
    EXPECT_NEAR(b.centre.x, 12.0f, 1e-4f);
    // Half of size 2 is 1, doubled by the parent's scale. The quarter turn swaps x and z, which
    // are equal here, so it leaves the extents unchanged.
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_FALSE(Physics::raycast({10, 0, -10}, {0, 0, 1}, 50));
}

// Every way a collider's world pose can change reaches the next query; a
// row of colliders that did not move stays where it was.
struct Move {
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // Moves the leaf (under mid, under root, at x = 0) so that it ends at x = 20.
    void (*apply)(platform::Engine&, platform::GameObject* root, platform::GameObject* mid,
                  platform::GameObject* leaf);
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class ColliderMoves : public PhysicsScene, public testing::WithParamInterface<Move> {};

TEST_P(ColliderMoves, TheNextQueryFindsTheColliderWhereItWentAndTheOthersInPlace) {
    GameObject* root = object("root", {0, 0, 0});
    GameObject* mid = object("mid", {0, 0, 0}, 0, root);
    GameObject* leaf = object("leaf", {0, 0, 0}, 0, mid);
    leaf->addComponent<BoxCollider>(glm::vec3(1.0f));
    // Centres at x = -5 to -25, clear of both the leaf's start at 0 and its end at 20.
    for (int i = 1; i <= 5; ++i) box("still", {-5.0f * float(i), 0, 0}, glm::vec3(1.0f));
    frames(1);
    // Proves that this ray does hit before the move, so that the same ray missing later means the
    // collider has left.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    GetParam().apply(engine(), root, mid, leaf);
    Physics::syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object.get(), leaf);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10)) << "nothing left at the old place";
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Physics::raycast({-5.0f * float(i), 5, 0}, {0, -1, 0}, 10)) << i;
    // And on with its parent's next move.
    leaf->transform().parent()->translate({0, 0, 10}, true);
    // No explicit sync this time: running a frame must be enough to carry the leaf along with
    // whichever parent it now has.
    frames(1);
    EXPECT_TRUE(Physics::raycast({20, 5, 10}, {0, -1, 0}, 10));
    EXPECT_FALSE(Physics::raycast({20, 5, 0}, {0, -1, 0}, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderMoves,
    testing::Values(Move{"Own",
                         [](platform::Engine&, GameObject*, GameObject*, GameObject* leaf) {
                             leaf->transform().setPosition({20, 0, 0});
                         }},
                    Move{"Grandparent",
                         [](platform::Engine&, GameObject* root, GameObject*, GameObject*) {
                             // The leaf is two levels below, so the change has to pass through
                             // mid, which has no collider.
                             root->transform().setPosition({20, 0, 0});
                         }},
                    Move{"Reparented",
                         [](platform::Engine& e, GameObject*, GameObject*, GameObject* leaf) {
                             GameObject* other = e.createObject("other");
                             other->transform().setPosition({20, 0, 0});
                             // With false the leaf keeps its local offset, here zero, and so jumps
                             // to its new parent at x = 20.
                             leaf->transform().setParent(&other->transform(), false);
                         }},
                    Move{"ParentMovedThenLeafReparentedUp",
                         [](platform::Engine&, GameObject* root, GameObject* mid, GameObject* leaf) {
                             mid->transform().setPosition({20, 0, 0});
                             // With true the leaf keeps its world place at x = 20 although root is
                             // still at 0. The move came from mid, which is no longer its parent
                             // when the sync runs.
                             leaf->transform().setParent(&root->transform(), true);
                         }},
                    Move{"MovedWhileOffThenBackOn",
                         [](platform::Engine&, GameObject*, GameObject* mid, GameObject* leaf) {
                             // The leaf is inactive while its parent moves, so switching it back
                             // on must pick up the pose it missed.
                             leaf->setActive(false);
                             mid->transform().setPosition({20, 0, 0});
                             leaf->setActive(true);
                         }},
                    Move{"SiblingOfAMovedObjectRemoved",
                         [](platform::Engine& e, GameObject*, GameObject* mid, GameObject*) {
                             GameObject* sibling = e.createObject("sibling", mid);
                             sibling->addComponent<BoxCollider>(glm::vec3(1.0f));
                             mid->transform().setPosition({20, 0, 0});
                             // Destroyed after the move but before any sync, so removing one
                             // collider must not lose the pending move of the leaf beside it.
                             e.destroy(sibling);
                             e.runFrame();
                         }}),
    [](const testing::TestParamInfo<Move>& item) { return std::string(item.param.name); });

TEST_F(ColliderTest, BoundsOfEachShape) {
    GameObject* o = object("o", {1, 2, 3});
    auto* sphere = o->addComponent<platform::physics::SphereCollider>(0.5f, glm::vec3(0, 1, 0));
    auto* capsule = o->addComponent<platform::physics::CapsuleCollider>(0.5f, 3.0f, 0);
    auto* mover = object("m", {0, 0, 0})->addComponent<platform::physics::CapsuleMover>();
    // Five samples at spacing 1 make four cells, so the terrain spans 0 to 4 in x and z.
    GameObject* t = terrain({0, -20, 0}, 5, 1.0f);
    EXPECT_EQ(sphere->bounds().centre, glm::vec3(1, 3, 3));
    EXPECT_EQ(sphere->bounds().extents, glm::vec3(0.5f));
    // The height of 3 includes the round caps: half of it, 1.5, lies along axis 0, which is x, and
    // the radius fills the other two.
    EXPECT_EQ(capsule->bounds().extents, glm::vec3(1.5f, 0.5f, 0.5f));
    // Rests on the mover's default size, a radius of 0.5 and a full height of 2.
    EXPECT_EQ(mover->bounds().extents, glm::vec3(0.5f, 1.0f, 0.5f));
    const auto tb = t->getComponent<platform::physics::HeightfieldCollider>()->bounds();
    EXPECT_NEAR(tb.min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(tb.max().z, 4.0f, 1e-5f);
}

TEST_F(ColliderTest, TemplateCopiesAreCollidersOfTheirOwn) {
    GameObject* tpl = engine().createTemplate("crate");
    tpl->addComponent<BoxCollider>(glm::vec3(1.0f));
    // A template is a pattern only: its collider must not show up in queries.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    const glm::vec3 at(4, 0, 0);
    const glm::quat q(1, 0, 0, 0);
    GameObject* copy = engine().instantiate(*tpl, nullptr, &at, &q);
    RaycastHit hit;
    // No sync is needed for a new copy; its collider is found at the given position straight away.
    ASSERT_TRUE(Physics::raycast({4, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object.get(), copy);
    // One, not two: the copy counts and the template does not.
    EXPECT_EQ(world().colliderCount(), 1u);
}

TEST_F(ColliderTest, DisabledOrInactiveCollidersLeaveTheWorld) {
    GameObject* o = box("b", {0, 0, 0});
    auto* c = o->getComponent<BoxCollider>();
    c->setEnabled(false);
    // Switching a collider off or on takes effect at the next query, without a sync or a frame
    // between.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    c->setEnabled(true);
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    o->setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_EQ(world().colliderCount(), 0u);
    o->setActive(true);
    // Half of 6 reaches x = 3, so the ray at 2.5 hits; the first size of 2 reached only 1 and
    // would be missed.
    c->setSize({6, 1, 1});
    EXPECT_TRUE(Physics::raycast({2.5f, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(ColliderTest, MeshColliderHitsFrontFacesWithSharedTree) {
    auto mesh = std::make_shared<platform::physics::CollisionMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The winding decides the front: for 0, 2, 1 the edge product (2, 0, 2) x (2, 0, 0) is (0, 4,
    // 0), which points up.
    mesh->indices = {0, 2, 1, 0, 3, 2};  // facing up
    for (int i = 0; i < 3; ++i) {
        // The three colliders hold the same mesh, so a hit has to be placed and named by the
        // object and not by the mesh.
        object("rock" + std::to_string(i), {static_cast<float>(i) * 10.0f, 0, 0})
            ->addComponent<platform::physics::MeshCollider>(mesh);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({20.5f, 5, 0.5f}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "rock2");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_GT(hit.normal.y, 0.99f);
    // From below the ray meets only back faces, which do not count as hits.
    EXPECT_FALSE(Physics::raycast({20.5f, -5, 0.5f}, {0, 1, 0}, 10));
    // Through the edge and a corner the quad's two triangles share, where a
    // ray strikes both: the mesh is still one hit.
    for (const glm::vec3 at : {glm::vec3(20, 5, 0), glm::vec3(20.3f, 5, 0.3f), glm::vec3(19, 5, -1)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
        // In the mesh's own space these rays pass (0, 0), (0.3, 0.3) and (-1, -1), all on the
        // diagonal from vertex 0 to vertex 2.
        const auto all = Physics::raycastAll(at, {0, -1, 0}, 10);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].object->name(), "rock2");
        EXPECT_NEAR(all[0].distance, 5.0f, 1e-4f);
    }
}

}  // namespace
