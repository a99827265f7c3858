/*
 * Checks the rotation conventions and that world poses stay correct as parents move, turn, scale
 * or change. The first test works on angles alone, while the others build small object trees and
 * compare world positions with hand-worked values. Reads are placed between the changes on
 * purpose, so that a stale stored pose would show.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/EngineTest.h"

using platform::GameObject;
using platform::Transform;

namespace {

// Compares by distance, since rotations leave small rounding errors; exact equality would fail.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }

TEST(TransformEuler, RoundTripsAndAxes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // The last row combines all three angles and leaves its forward vector at zero, which means
    // that only the round trip is checked.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
        {{0, 27.055f, 0}, {std::sin(glm::radians(27.055f)), 0, std::cos(glm::radians(27.055f))}},
        {{30, 200, 10}, {}},
    };
    for (const Case& c : cases) {
        const glm::quat q = Transform::euler(c.euler);
        if (c.forward != glm::vec3(0)) {
            EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), c.forward)) << c.euler.y;
        }
        // Angles are not compared directly, because different triples can mean the same rotation,
        // such as yaw 200 and yaw -160. Instead both rotations turn the vector (1, 2, 3), which
        // lies on no axis, so a difference about any single axis shows.
        const glm::vec3 back = Transform::toEuler(q);
        EXPECT_TRUE(near(Transform::euler(back) * glm::vec3(1, 2, 3), q * glm::vec3(1, 2, 3)));
    }
    // For a plain yaw below 90 degrees the angles themselves must come back.
    EXPECT_TRUE(near(Transform::toEuler(Transform::euler({0, 27.055f, 0})), {0, 27.055f, 0}, 1e-3f));
}

TEST_F(EngineTest, WorldPoseFollowsParentsAndReparentingKeepsIt) {
    GameObject* parent = engine().createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = engine().createObject("C", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), and moved by the
    // parent to (12, 0, 0).
    EXPECT_TRUE(near(child->transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child->transform().forward(), {1, 0, 0}));

    const auto before = child->transform().version();
    parent->transform().setPosition({0, 0, 0});
    EXPECT_GT(child->transform().version(), before) << "moving a parent changes the child's version";
    EXPECT_TRUE(near(child->transform().position(), {2, 0, 0}));

    // With true the world position is kept and the local one recomputed. With false, below, the
    // local (2, 0, 0) is kept as it is, so the world position changes instead.
    child->transform().setParent(nullptr, true);
    EXPECT_TRUE(near(child->transform().position(), {2, 0, 0}));
    EXPECT_EQ(parent->transform().childCount(), 0u);
    child->transform().setParent(&parent->transform(), false);
    EXPECT_TRUE(near(child->transform().localPosition(), {2, 0, 0}));
    parent->transform().setParent(&child->transform());  // a cycle is refused
    // The refused call leaves the parent where it was, as a root; accepting it would make each the
    // ancestor of the other, and a walk up the chain would never end.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

// World matrices are kept between reads: each change below must show at once.
TEST_F(EngineTest, WorldMatrixFollowsEveryAncestorChangeAfterARead) {
    GameObject* root = engine().createObject("Root");
    GameObject* mid = engine().createObject("Mid", root);
    GameObject* leaf = engine().createObject("Leaf", mid);
    GameObject* other = engine().createObject("Other");
    other->transform().setPosition({0, 5, 0});
    leaf->transform().setLocalPosition({1, 0, 0});
    // Reads the leaf's world position from its matrix. Each call also gives the engine a chance to
    // store that matrix, so the next change has to invalidate it.
    const auto point = [&] {
        return glm::vec3(leaf->transform().localToWorldMatrix() * glm::vec4(0, 0, 0, 1));
    };
    EXPECT_TRUE(near(point(), {1, 0, 0}));
    root->transform().setPosition({0, 0, 3});
    EXPECT_TRUE(near(point(), {1, 0, 3}));
    mid->transform().setLocalEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns (1, 0, 0) into (0, 0, -1), and the root adds 3 on z, giving (0, 0,
    // 2). Doubling the scale next gives -2 + 3 = 1.
    EXPECT_TRUE(near(point(), {0, 0, 2}));
    mid->transform().setLocalScale({2, 2, 2});
    EXPECT_TRUE(near(point(), {0, 0, 1}));
    // The local pose is kept, so the offset (0, 0, -2) now hangs from (0, 5, 0) and the root's 3
    // on z drops out.
    mid->transform().setParent(&other->transform(), false);
    EXPECT_TRUE(near(point(), {0, 5, -2}));
    // The copy has no parent, so its leaf shows the bare offset (0, 0, -2), and making it must not
    // disturb the source.
    GameObject* copy = engine().instantiate(*mid, nullptr);
    EXPECT_TRUE(
        near(glm::vec3(copy->transform().child(0).localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), {0, 0, -2}));
    EXPECT_TRUE(near(point(), {0, 5, -2}));
}

TEST_F(EngineTest, LookAtPointsForwardAtTheTarget) {
    GameObject* o = engine().createObject("Cam");
    o->transform().setPosition({1, 1, 1});
    o->transform().lookAt({1, 1, 11});
    EXPECT_TRUE(near(o->transform().forward(), {0, 0, 1}));
    // The target lies 10 units away along -X at the same height, so forward is (-1, 0, 0) and up
    // must stay vertical, without roll.
    o->transform().lookAt({-9, 1, 1});
    EXPECT_TRUE(near(o->transform().forward(), {-1, 0, 0}));
    EXPECT_TRUE(near(o->transform().up(), {0, 1, 0}));
}

}  // namespace
