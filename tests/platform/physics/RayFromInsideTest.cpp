// Rays that start inside a convex collider never report it, whichever way
// they point: an eye inside the player's own capsule looks out of it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"

using platform::physics::Physics;

namespace {

class RayFromInsideTest;

struct InsideCase {
    const char* what;
    std::function<platform::GameObject*(RayFromInsideTest&)> build;
    // Points inside the collider the rays start from, in its object's space.
    std::vector<glm::vec3> from;
};

void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.what; }

class RayFromInsideTest : public PhysicsScene, public ::testing::WithParamInterface<InsideCase> {
public:
    using PhysicsScene::body;
    using PhysicsScene::box;
    using PhysicsScene::object;
    using PhysicsScene::sphere;
};

// The 26 directions to the faces, edges and corners of a cube, and a few
// shallow pitches of the kind a look down from a vantage point gives.
std::vector<glm::vec3> directions() {
    std::vector<glm::vec3> out;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x || y || z) out.emplace_back(x, y, z);
            }
        }
    }
    for (float pitch : {1.0f, 3.0f, 10.0f, 30.0f, 60.0f, 89.0f}) {
        const float p = glm::radians(pitch);
        out.emplace_back(0.3f * std::cos(p), -std::sin(p), std::cos(p));
        out.emplace_back(-std::cos(p), -std::sin(p), 0.2f);
    }
    return out;
}

TEST_P(RayFromInsideTest, NoDirectionReportsTheColliderItStartsIn) {
    const InsideCase& c = GetParam();
    platform::GameObject* self = c.build(*this);
    // Something to hit on every side, past the collider: a shell of walls.
    const float far = 30.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 at(0.0f), size(2.0f * far + 2.0f);
            at[axis] = side * far;
            size[axis] = 1.0f;
            box("wall", at, size);
        }
    }
    frames(1);
    for (const glm::vec3& local : c.from) {
        const glm::vec3 from = self->transform().transformPoint(local);
        for (const glm::vec3& dir : directions()) {
            SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.y << ", " << from.z
                                            << " along " << dir.x << ", " << dir.y << ", " << dir.z);
            platform::physics::RaycastHit hit;
            ASSERT_TRUE(Physics::raycast(from, dir, 100.0f, hit, Physics::kAllLayers));
            EXPECT_EQ(hit.object->name(), "wall");
            const glm::vec3 reach = glm::abs(hit.point);
            EXPECT_GT(std::max({reach.x, reach.y, reach.z}), far - 0.6f) << "on a wall of the shell";
            for (const auto& h : Physics::raycastAll(from, dir, 100.0f, Physics::kAllLayers))
                EXPECT_NE(h.object.get(), self);
            // A short ray that ends inside it reports nothing at all.
            EXPECT_FALSE(Physics::raycast(from, dir, 0.05f, Physics::kAllLayers));
        }
    }
}

const InsideCase kInside[] = {
    {"Box",
     [](RayFromInsideTest& s) {
         return s.box("self", {1, 2, 3}, {2, 1, 3});
     },
     {{0, 0, 0}, {0.9f, 0.45f, 1.4f}, {-0.8f, -0.4f, -1.3f}}},
    {"TurnedScaledBox",
     [](RayFromInsideTest& s) {
         auto* o = s.box("self", {0, 0, 0}, {1, 1, 1});
         o->transform().setEulerAngles({20, 30, 0});
         o->transform().setLocalScale({2, 0.5f, 4});
         return o;
     },
     {{0, 0, 0}, {0.45f, 0.4f, 0.45f}, {-0.3f, 0.2f, -0.45f}}},
    {"Sphere",
     [](RayFromInsideTest& s) {
         return s.sphere("self", {0, 1, 0}, 1.0f);
     },
     {{0, 0, 0}, {0.6f, 0.6f, 0.3f}, {0, -0.95f, 0}}},
    {"UprightCapsule",
     [](RayFromInsideTest& s) {
         auto* o = s.object("self", {0, 0, 0});
         o->addComponent<platform::physics::CapsuleCollider>(0.35f, 1.8f, 1, glm::vec3(0, 0.9f, 0));
         return o;
     },
     {{0, 0.9f, 0}, {0, 1.6f, 0}, {0.2f, 1.7f, 0.1f}, {0, 0.1f, 0}}},
    {"LyingCapsule",
     [](RayFromInsideTest& s) {
         auto* o = s.object("self", {0, 0, 0});
         o->addComponent<platform::physics::CapsuleCollider>(0.5f, 4.0f, 0);
         return o;
     },
     {{0, 0, 0}, {1.9f, 0, 0}, {-1.2f, 0.4f, 0}}},
    {"CapsuleMover",  // the player: the eye 1.6 above the feet
     [](RayFromInsideTest& s) {
         auto* o = s.object("self", {0, 0, 0});
         auto* m = o->addComponent<platform::physics::CapsuleMover>();
         m->setHeight(1.8f);
         m->setRadius(0.35f);
         m->setCentre({0, 0.9f, 0});
         return o;
     },
     {{0, 1.6f, 0}, {0, 0.9f, 0}, {0.1f, 1.75f, 0}}},
    {"BoxOfABody",
     [](RayFromInsideTest& s) {
         auto* b = s.body("self", {0, 0, 0}, false, {1, 2, 1});
         b->transform().setEulerAngles({0, 45, 0});
         return &b->gameObject();
     },
     {{0, 0, 0}, {0.2f, 0.9f, 0.2f}}},
};

INSTANTIATE_TEST_SUITE_P(Table, RayFromInsideTest, ::testing::ValuesIn(kInside),
                         [](const auto& item) { return std::string(item.param.what); });

}  // namespace
