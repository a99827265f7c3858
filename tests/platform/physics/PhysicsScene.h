/*
 * Gives the physics tests a fixture that builds objects with colliders or bodies in a fresh engine
 * and steps the physics by hand. The shape helpers go through object(), which names, layers and
 * places the object before its collider is added. The terrain and its expected height are both
 * computed from bump(), so a test can compare the collider with an independent result.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

// A fresh engine and helpers that place colliders in its physics world.
class PhysicsScene : public EngineTest {
protected:
    using GameObject = platform::GameObject;

    platform::physics::PhysicsWorld& world() {
        // Adds the physics world on first use and returns the same one afterwards, so the order in
        // which helpers are called does not matter.
        return engine().systemOrAdd<platform::physics::PhysicsWorld>();
    }

    GameObject* object(const std::string& name, const glm::vec3& at, int layer = 0,
                       GameObject* parent = nullptr) {
        GameObject* o = engine().createObject(name, parent);
        o->setLayer(layer);
        // Set after the parent is known, since this is the world position and not an offset from
        // the parent.
        o->transform().setPosition(at);
        return o;
    }

    GameObject* box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(2.0f),
                    int layer = 0) {
        GameObject* o = object(name, at, layer);
        // The size is the full edge length: the default of 2 puts the faces 1 from the centre.
        o->addComponent<platform::physics::BoxCollider>(size);
        return o;
    }

    GameObject* sphere(const std::string& name, const glm::vec3& at, float radius, int layer = 0) {
        GameObject* o = object(name, at, layer);
        o->addComponent<platform::physics::SphereCollider>(radius);
        return o;
    }

    // A body with a unit box collider, gravity off unless asked.
    platform::physics::PhysicsBody* body(const std::string& name, const glm::vec3& at, bool gravity = false,
                                         const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject* o = object(name, at);
        auto* b = o->addComponent<platform::physics::PhysicsBody>();
        b->setUseGravity(gravity);
        o->addComponent<platform::physics::BoxCollider>(size);
        return b;
    }

    // Bumpy terrain: sample (c, r) at corner + (c, bump(c, r), r) * spacing.
    static float bump(int c, int r) {
        // A fixed formula rather than random numbers, so runs agree. The last term adds small
        // jumps: c = 1, r = 2 gives 13 % 5 = 3, so 0.3.
        return 2.0f * std::sin(0.7f * static_cast<float>(c)) +
               1.5f * std::cos(0.45f * static_cast<float>(r)) +
               0.1f * static_cast<float>((c * 7 + r * 3) % 5);
    }
    GameObject* terrain(const glm::vec3& corner, int samples, float spacing) {
        GameObject* o = object("terrain", corner);
        std::vector<float> h(static_cast<std::size_t>(samples * samples));
        for (int r = 0; r < samples; ++r) {
            // Rows follow one another: with 5 samples a side, c = 2 and r = 1 is stored at index
            // 7.
            for (int c = 0; c < samples; ++c) h[static_cast<std::size_t>(r * samples + c)] = bump(c, r);
        }
        o->addComponent<platform::physics::HeightfieldCollider>()->setHeights(samples, samples, spacing,
                                                                              std::move(h));
        return o;
    }
    // Height of that terrain at a world point, from its two triangles per
    // cell split along the (c+1, r)-(c, r+1) diagonal.
    static float terrainHeight(const glm::vec3& corner, float spacing, float x, float z) {
        // Turns the point into cell units. With the corner at 0 and spacing 2, x = 3 gives 1.5:
        // column 1, halfway across. The point must lie on the terrain, as nothing here checks for
        // its edges.
        const float u = (x - corner.x) / spacing;
        const float v = (z - corner.z) / spacing;
        const int c = static_cast<int>(std::floor(u));
        const int r = static_cast<int>(std::floor(v));
        const float fu = u - static_cast<float>(c);
        const float fv = v - static_cast<float>(r);
        const float h00 = bump(c, r), h10 = bump(c + 1, r), h01 = bump(c, r + 1), h11 = bump(c + 1, r + 1);
        // Up to a sum of 1 the point is in the triangle at (c, r), beyond it in the one at (c+1,
        // r+1). On the diagonal both formulas agree: at 0.5, 0.5 each gives the mean of h10 and
        // h01.
        const float h = fu + fv <= 1.0f ? h00 + fu * (h10 - h00) + fv * (h01 - h00)
                                        : h11 + (1.0f - fu) * (h01 - h11) + (1.0f - fv) * (h10 - h11);
        // Only x and z scale with the spacing; the height is added as it is.
        return corner.y + h;
    }

    // Advances the physics alone, without running an engine frame. At the default, 50 calls make
    // one second.
    void step(float dt = 0.02f) { world().physicsStep(engine(), dt); }
};
