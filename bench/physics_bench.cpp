// Ray casts and world steps of the physics backend on a level-sized world:
// 2,000 static colliders over a 257 x 257 terrain. The engine's ray casts are
// timed against raw Bullet rayTest on the same world in the same run (raw uses
// the same ray-test flags and leaves out the same layers, without result
// handles).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "BenchTiming.h"
#include "RawRays.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/BulletConvert.h"

namespace {

using namespace platform;
using namespace platform::physics;

// Fills one engine with sine hills and scattered colliders, then sends one list of rays both
// through the engine's casts and through rayTest on the Bullet world beneath it. A first pass
// counts hits and stops the run if the closest hits disagree; only then are the casts timed. World
// steps come last, because the falling bodies added for them would change what the rays meet. The
// random sequence is seeded once, so an extra draw while building the world also shifts the rays
// and the bodies.
constexpr int kSamples = 257;
constexpr float kSpacing = 2.0f;
constexpr float kExtent = (kSamples - 1) * kSpacing;  // 512 units square from (0, 0)

// The amplitudes add up to 8, so heights stay between -8 and 8.
float terrainHeight(float x, float z) {
    return 6.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f) + 2.0f * std::sin(z * 0.11f);
}

void buildWorld(Engine& engine) {
    std::vector<float> heights(static_cast<std::size_t>(kSamples) * kSamples);
    for (int r = 0; r < kSamples; ++r) {
        for (int c = 0; c < kSamples; ++c) {
            // Columns are x and rows are z, so the sample in row 1, column 2 lies at x = 4, z = 2
            // and is stored at index 259.
            heights[static_cast<std::size_t>(r) * kSamples + static_cast<std::size_t>(c)] =
                terrainHeight(static_cast<float>(c) * kSpacing, static_cast<float>(r) * kSpacing);
        }
    }
    engine.createObject("terrain")->addComponent<HeightfieldCollider>()->setHeights(
        kSamples, kSamples, kSpacing, std::move(heights));
    for (int i = 0; i < 2000; ++i) {
        const float x = Random::range(0.0f, kExtent);
        const float z = Random::range(0.0f, kExtent);
        GameObject* o = engine.createObject("scenery");
        // Puts 286 of the 2000 objects on layer 26. As 7 and 3 share no factor, these run through
        // all three shapes chosen below.
        o->setLayer(i % 7 == 0 ? 26 : 0);
        o->transform().setPosition({x, terrainHeight(x, z) + 1.0f, z});
        o->transform().setEulerAngles({0.0f, Random::range(0.0f, 360.0f), 0.0f});
        // Gives 667 boxes, 667 spheres and 666 capsules.
        switch (i % 3) {
            case 0:
                o->addComponent<BoxCollider>(
                    glm::vec3(Random::range(0.5f, 4.0f), 2.0f, Random::range(0.5f, 4.0f)));
                break;
            case 1:
                o->addComponent<SphereCollider>(Random::range(0.3f, 1.5f));
                break;
            default:
                o->addComponent<CapsuleCollider>(0.4f, Random::range(2.0f, 6.0f));
                break;
        }
    }
}

// dir has unit length, so origin + dir * length lies exactly that many units away; the raw casts
// rely on this for their end points.
struct Ray {
    glm::vec3 origin;
    glm::vec3 dir;
};

// From above the terrain, mostly level, slightly down: the way a rifle aims.
std::vector<Ray> makeRays(int n) {
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        const float x = Random::range(20.0f, kExtent - 20.0f);
        const float z = Random::range(20.0f, kExtent - 20.0f);
        const float yaw = Random::range(0.0f, 6.2831853f);
        // This is the y component before normalizing, not an angle: -0.12 against a level part of
        // length 1 slopes down by about 7 degrees.
        const float pitch = Random::range(-0.12f, 0.0f);
        // Starting at least 1.5 units above the ground keeps the origin clear of the terrain
        // surface, though not necessarily of the scenery.
        rays.push_back({{x, terrainHeight(x, z) + Random::range(1.5f, 8.0f), z},
                        glm::normalize(glm::vec3(std::cos(yaw), pitch, std::sin(yaw)))});
    }
    return rays;
}

// Times whole passes over the list and divides by its length, so a pass of 2 ms over 2000 rays
// gives 1000 ns. The list must not be empty, and cast must return a number that can be summed.
template <class F>
double nsPerRay(const std::vector<Ray>& rays, F&& cast) {
    // Writing the hit count to a volatile keeps the compiler from dropping casts whose results
    // nobody else reads.
    volatile int sink = 0;
    const double s = medianSeconds(5, [&] {
        int hits = 0;
        for (const Ray& r : rays) hits += cast(r);
        sink = sink + hits;
    });
    return s / static_cast<double>(rays.size()) * 1e9;
}

}  // namespace

int main() {
    Log::setEcho(false);
    Random::seed(7);
    Engine engine;
    buildWorld(engine);
    PhysicsWorld& world = engine.systemOrAdd<PhysicsWorld>();
    // The raw casts go straight to Bullet, so the colliders just created must be brought into its
    // world before the first of them.
    world.syncTransforms();
    btDiscreteDynamicsWorld& raw = bulletWorld(world);
    const std::vector<Ray> rays = makeRays(2000);
    const int mask = -738197525;
    // Looked up once, outside the timed casts, and after the sync; the raw callbacks use it to
    // apply the mask.
    const std::vector<int> layers = rayLayerBits(world);

    auto engineClosest = [&](float length) {
        // length is copied because it is a parameter of the outer lambda and is gone once the
        // inner one is returned; the rest outlives the casts and is taken by reference.
        return [&, length](const Ray& r) {
            RaycastHit hit;
            return Physics::raycast(r.origin, r.dir, length, hit, mask) ? 1 : 0;
        };
    };
    auto rawClosest = [&](float length) {
        return [&, length](const Ray& r) {
            // rayTest takes two end points where the engine takes a direction and a length, so the
            // far end is worked out here, inside the timed part.
            const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.dir * length);
            MaskedClosestRay cb(from, to, layers, mask);
            raw.rayTest(from, to, cb);
            return cb.hasHit() ? 1 : 0;
        };
    };
    auto engineAll = [&](const Ray& r) {
        // The time includes producing the engine's collection of hits, of which only the size is
        // used.
        return static_cast<int>(Physics::raycastAll(r.origin, r.dir, 2000.0f, mask).size());
    };
    auto rawAll = [&](const Ray& r) {
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.dir * 2000.0f);
        MaskedAllHitsRay cb(from, to, layers, mask);
        raw.rayTest(from, to, cb);
        return cb.m_collisionObjects.size();
    };

    int hits40 = 0, raw40 = 0, hits2000 = 0, raw2000 = 0, hitsAll = 0, rawAllHits = 0;
    for (const Ray& r : rays) {
        // Each closest cast adds 0 or 1, so these sums count the rays that hit something.
        hits40 += engineClosest(40.0f)(r);
        raw40 += rawClosest(40.0f)(r);
        hits2000 += engineClosest(2000.0f)(r);
        raw2000 += rawClosest(2000.0f)(r);
        hitsAll += engineAll(r);
        rawAllHits += static_cast<int>(rawAll(r));
    }
    // All hits differ in number: the engine's walk of the terrain reports
    // where a ray enters it, raw Bullet every triangle it crosses.
    std::printf(
        "rays: %zu; hits at 40 units engine %d raw %d; at 2000 engine %d raw %d; all hits engine %d raw %d\n",
        rays.size(), hits40, raw40, hits2000, raw2000, hitsAll, rawAllHits);
    // Compares the number of rays that hit, not the points or objects they hit. The all-hits sums
    // stay out of it, as they are expected to differ.
    if (hits40 != raw40 || hits2000 != raw2000) {
        std::fprintf(stderr, "bench_physics: engine and raw Bullet found different closest hits\n");
        return 1;
    }

    // Engine and raw alternate, best of several rounds each, so that the
    // load of the machine weighs on both alike.
    double e40 = 1e30, r40 = 1e30, e2000 = 1e30, r2000 = 1e30, eAll = 1e30, rAll = 1e30;
    // Each call already takes a median over five passes, so the result is the lowest of five
    // medians. The large starting values give way to the first round.
    for (int round = 0; round < 5; ++round) {
        e40 = std::min(e40, nsPerRay(rays, engineClosest(40.0f)));
        r40 = std::min(r40, nsPerRay(rays, rawClosest(40.0f)));
        e2000 = std::min(e2000, nsPerRay(rays, engineClosest(2000.0f)));
        r2000 = std::min(r2000, nsPerRay(rays, rawClosest(2000.0f)));
        eAll = std::min(eAll, nsPerRay(rays, engineAll));
        rAll = std::min(rAll, nsPerRay(rays, rawAll));
    }
    std::printf("figure: ray_closest_40_engine_ns %.0f ns\n", e40);
    std::printf("figure: ray_closest_40_raw_ns %.0f ns\n", r40);
    std::printf("figure: ray_closest_2000_engine_ns %.0f ns\n", e2000);
    std::printf("figure: ray_closest_2000_raw_ns %.0f ns\n", r2000);
    std::printf("figure: ray_all_2000_engine_ns %.0f ns\n", eAll);
    std::printf("figure: ray_all_2000_raw_ns %.0f ns\n", rAll);
    // Above 1 the engine's cast is slower than raw Bullet: 300 ns against 200 ns would print
    // 1.500.
    std::printf("figure: ray_ratio_closest_40 %.3f\n", e40 / r40);
    std::printf("figure: ray_ratio_closest_2000 %.3f\n", e2000 / r2000);
    std::printf("figure: ray_ratio_all %.3f\n", eAll / rAll);

    // Must run before the crates are created, or the figure would no longer cover static colliders
    // alone. The 200 steps of 0.02 advance the world by 4 seconds.
    const double staticMs = medianSeconds(200, [&] { world.physicsStep(engine, 0.02f); }) * 1e3;
    std::printf("figure: physics_step_static_only %.4f ms\n", staticMs);

    // 50 bodies dropped onto the same world; the figure is the median step
    // over their fall and first contacts.
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 50; ++i) {
        const float x = Random::range(50.0f, kExtent - 50.0f);
        const float z = Random::range(50.0f, kExtent - 50.0f);
        GameObject* o = engine.createObject("crate");
        // Different drop heights, 1 to 4 units above the ground, spread the first contacts over
        // several steps.
        o->transform().setPosition({x, terrainHeight(x, z) + Random::range(1.0f, 4.0f), z});
        o->addComponent<BoxCollider>(glm::vec3(0.6f));
        bodies.push_back(o->addComponent<PhysicsBody>());
    }
    // Each sample is a later moment of the same fall, not a repeat of the same work; 150 steps
    // cover 3 seconds. Changing the count therefore changes which part of the motion the median
    // describes.
    const double stepMs = medianSeconds(150, [&] { world.physicsStep(engine, 0.02f); }) * 1e3;
    int awake = 0;
    // Shows how many bodies are still being simulated at the end, since sleeping ones cost less
    // and would pull the median down.
    for (PhysicsBody* b : bodies) awake += b->isSleeping() ? 0 : 1;
    std::printf("bodies awake after 150 steps: %d of %zu\n", awake, bodies.size());
    std::printf("figure: physics_step_50_bodies %.4f ms\n", stepMs);
    return 0;
}
