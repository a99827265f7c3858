// The rifle's hot paths in a hunt-sized world (a 512 x 512 terrain, 300
// trees, 40 animals with head and body zones):
//   shot_to_kill_us   wall time of whole headless frames from Gun::Shoot to
//                     the frame in which the animal 120 units away dies (and
//                     how many frames, and game milliseconds, that took);
//   bullet_step_us    one physics step hook of a flying bullet: its hit ray
//                     over the last travel and its look-ahead ray;
//   bullet_step_ratio that step over the same two all-hits rays cast through
//                     raw Bullet in the same run, with the physics backend's
//                     ray-test flags and the bullet's layer masks.
#include <cmath>
#include <cstdio>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "BenchTiming.h"
#include "RawRays.h"
#include "hunt/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/BulletConvert.h"
#include "rifle/BulletFlight.h"
#include "rifle/BulletTemplate.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Head.h"
#include "rifle/RifleRig.h"
#include "rifle/camRAy.h"

namespace {

using namespace platform;
using namespace platform::physics;

// One sample more than there are cells: 257 samples enclose 256 gaps of 2 units, so the terrain
// measures 512 units a side.
constexpr int kSamples = 257;
constexpr float kSpacing = 2.0f;
constexpr float kExtent = (kSamples - 1) * kSpacing;
// The shooting lane: a vantage platform and a target platform 120 units on.
const glm::vec3 kVantage{256.0f, 40.0f, 60.0f};
// Puts the target at z = 180, short of z = 200 where the herd's area begins, so no animal root is
// placed in the lane.
constexpr float kShotDistance = 120.0f;

// Stays within 8 units of zero, far below the lane at y = 40. Trees, animals and bullet paths take
// their height from here, so it has to match what the collider is given.
float terrainHeight(float x, float z) {
    return 6.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f) + 2.0f * std::sin(z * 0.11f);
}

// The hit zones are child objects with a collider each, while the hit points sit on the root. The
// head is 1.2 units along the root's own z axis, so a yaw of 180 turns it towards smaller z, which
// is where the vantage lies from the target.
GameObject* animal(Engine& engine, const glm::vec3& at, float yaw) {
    GameObject* root = engine.createObject("Deer");
    root->transform().setPosition(at);
    root->transform().setEulerAngles({0.0f, yaw, 0.0f});
    root->addComponent<DamageManager>()->hp = 30;
    GameObject* body = engine.createObject("Body", root);
    body->transform().setLocalPosition({0.0f, 1.2f, 0.0f});
    body->addComponent<BoxCollider>(glm::vec3(1.0f, 1.0f, 1.6f));
    body->addComponent<Hit_Body>();
    GameObject* head = engine.createObject("Head", root);
    head->setTag("Head");
    head->transform().setLocalPosition({0.0f, 1.6f, 1.2f});
    head->addComponent<SphereCollider>(0.3f);
    head->addComponent<Hit_Head>();
    return root;
}

void buildWorld(Engine& engine) {
    std::vector<float> heights(static_cast<std::size_t>(kSamples) * kSamples);
    for (int r = 0; r < kSamples; ++r) {
        for (int c = 0; c < kSamples; ++c) {
            // Row-major, rows along z and columns along x: row 1, column 2 is element 259 and
            // holds the height at x = 4, z = 2.
            heights[static_cast<std::size_t>(r) * kSamples + static_cast<std::size_t>(c)] =
                terrainHeight(static_cast<float>(c) * kSpacing, static_cast<float>(r) * kSpacing);
        }
    }
    GameObject* terrain = engine.createObject("terrain");
    terrain->setTag("scene");
    terrain->addComponent<HeightfieldCollider>()->setHeights(kSamples, kSamples, kSpacing,
                                                             std::move(heights));
    // These draws follow the fixed seed set in main. Adding, removing or reordering one shifts
    // everything placed after it, including the bullet paths, and so changes the figures.
    for (int i = 0; i < 300; ++i) {
        const float x = Random::range(0.0f, kExtent);
        const float z = Random::range(0.0f, kExtent);
        GameObject* tree = engine.createObject("tree");
        tree->setTag("scene");
        tree->transform().setPosition({x, terrainHeight(x, z) + 3.0f, z});
        tree->addComponent<CapsuleCollider>(0.4f, 6.0f);
    }
    for (int i = 0; i < 40; ++i) {
        const float x = Random::range(40.0f, kExtent - 40.0f);
        const float z = Random::range(200.0f, kExtent - 40.0f);
        animal(engine, {x, terrainHeight(x, z), z}, Random::range(0.0f, 360.0f));
    }
    for (float z : {kVantage.z, kVantage.z + kShotDistance}) {
        GameObject* platform = engine.createObject("platform");
        platform->setTag("scene");
        platform->transform().setPosition({kVantage.x, kVantage.y - 0.5f, z});
        platform->addComponent<BoxCollider>(glm::vec3(6.0f, 1.0f, 6.0f));
    }
}

// dir has to be of unit length, because it is multiplied by distances and by the muzzle velocity.
struct Path {
    glm::vec3 at;
    glm::vec3 dir;
};

// Bullets over the herd at 2 to 6 units above the ground, level and slightly down.
std::vector<Path> makePaths(int n) {
    std::vector<Path> paths;
    for (int i = 0; i < n; ++i) {
        const float x = Random::range(60.0f, kExtent - 60.0f);
        const float z = Random::range(220.0f, kExtent - 60.0f);
        const float yaw = Random::range(0.0f, 6.2831853f);
        // Braced initializers are evaluated left to right, so the height is always drawn before
        // the slope and a seed keeps giving the same paths.
        paths.push_back(
            {{x, terrainHeight(x, z) + Random::range(2.0f, 6.0f), z},
             glm::normalize(glm::vec3(std::cos(yaw), Random::range(-0.05f, 0.0f), std::sin(yaw)))});
    }
    return paths;
}

// seconds is wall time and gameMs comes from the engine's clock; headless frames need not take as
// long as the game time they advance.
struct Shot {
    double seconds = 0.0;
    int frames = 0;
    double gameMs = 0.0;
};

// Sets up its own target, waits for the gun, then fires and runs frames until the global kill
// counter moves. Anything else that raised that counter meanwhile would end the measurement early.
Shot shotToKill(Engine& engine, RifleRig& rig) {
    Gun& gun = *rig.guns.front();
    const int killed = DamageManager::KilledAnimal;
    GameObject* target = animal(engine, kVantage + glm::vec3(0.0f, 0.0f, kShotDistance), 180.0f);
    ObjectRef targetRef(target);
    // Ready to fire, the new animal in the world.
    for (int i = 0; i < 600 && !(gun.gunState == 0 && gun.AmmoIn == 1 && !gun.bullet); ++i) engine.runFrame();
    // The loop above may run no frame at all if the gun is already ready; this one guarantees the
    // new target a frame before the shot.
    engine.runFrame();
    Shot shot;
    const double gameStart = Time::time();
    // Started before Shoot, so the cost of firing is counted along with the frames that follow.
    const auto t0 = std::chrono::steady_clock::now();
    gun.Shoot();
    // The counter is tested before each frame, so the frame in which the animal dies is the last
    // one counted. A miss ends after 120 frames.
    for (; shot.frames < 120 && DamageManager::KilledAnimal == killed; ++shot.frames) engine.runFrame();
    shot.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    shot.gameMs = (Time::time() - gameStart) * 1e3;
    if (DamageManager::KilledAnimal == killed) std::printf("the shot missed\n");
    return shot;
}

}  // namespace

int main() {
    Log::setEcho(false);
    // Comes before buildWorld, which draws all the tree and animal positions from this sequence.
    Random::seed(11);
    Engine engine;
    buildWorld(engine);
    RifleRig::Settings settings;
    settings.rifles = {RifleTraits{}};
    settings.touchRig = false;
    settings.position = kVantage;
    RifleRig rig = buildRifleRig(engine, settings);
    rig.guns.front()->InfinityAmmo = true;
    // Normal shots only: the kill-cam's slow motion is a different figure.
    rig.aimRay->setEnabled(false);
    // Lets the new world settle in untimed frames before the first shot.
    for (int i = 0; i < 30; ++i) engine.runFrame();

    std::vector<double> shotSeconds, shotFrames, shotGameMs;
    for (int i = 0; i < 15; ++i) {
        const Shot s = shotToKill(engine, rig);
        shotSeconds.push_back(s.seconds);
        shotFrames.push_back(s.frames);
        shotGameMs.push_back(s.gameMs);
    }

    // One bullet of the template, started, then stepped along many paths.
    const glm::vec3 parked{10.0f, 200.0f, 10.0f};
    // glm takes w first, so this is the identity rotation.
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    GameObject* bullet = engine.instantiate(*rig.bulletTemplate, nullptr, &parked, &level);
    BulletFlight* flight = bullet->getComponent<BulletFlight>();
    flight->setEnabled(true);
    engine.runFrame();
    PhysicsBody* body = bullet->getComponent<PhysicsBody>();
    PhysicsWorld& world = engine.systemOrAdd<PhysicsWorld>();
    // Pushes object positions into the physics world before raw Bullet is queried. No engine frame
    // runs after this point; the hooks are called by hand.
    world.syncTransforms();
    btDiscreteDynamicsWorld& raw = bulletWorld(world);
    const std::vector<int> layers = rayLayerBits(world);
    const std::vector<Path> paths = makePaths(2000);
    // The distance flown in 0.02 s at muzzle speed. Both sides use it as the length of the hit
    // ray.
    const float travel = flight->MuzzleVelocity * 0.02f;

    auto stepAll = [&] {
        for (const Path& p : paths) {
            // Clears what the previous path left behind, so a hit there does not carry over into
            // this one. These resets and the placement are part of the timed step.
            flight->destroyed = flight->hited = flight->targetdetected = false;
            flight->hittedList.clear();
            flight->hitcount = 0;
            bullet->transform().setPosition(p.at);
            // One travel behind the current position, so the hook's hit ray covers the same
            // segment as hitRay in rawAll.
            flight->latestPosition = p.at - p.dir * travel;
            body->setVelocity(p.dir * flight->MuzzleVelocity);
            flight->onPhysicsStep();
        }
    };
    // Volatile, so the hit counts must be written out and the compiler cannot discard the raw rays
    // as unused.
    volatile std::size_t sink = 0;
    auto rawAll = [&] {
        for (const Path& p : paths) {
            const btVector3 from = toBt(p.at - p.dir * travel), to = toBt(p.at);
            // The two rays use different masks: the hit ray the bullet's own, the look-ahead the
            // default layers. The raycastAll calls below pair them the same way, which the
            // comparison depends on.
            MaskedAllHitsRay hitRay(from, to, layers, BulletFlight::ignoreWalkThru);
            raw.rayTest(from, to, hitRay);
            const btVector3 ahead = toBt(p.at + p.dir * flight->RunningRaylength);
            MaskedAllHitsRay lookAhead(to, ahead, layers, Physics::kDefaultRaycastLayers);
            raw.rayTest(to, ahead, lookAhead);
            sink = sink + static_cast<std::size_t>(hitRay.m_collisionObjects.size() +
                                                   lookAhead.m_collisionObjects.size());
        }
    };
    // Both sides see the same colliders on the same segments.
    std::size_t engineHits = 0;
    for (const Path& p : paths) {
        engineHits +=
            Physics::raycastAll(p.at - p.dir * travel, p.dir, travel, BulletFlight::ignoreWalkThru).size();
        engineHits += Physics::raycastAll(p.at, p.dir, flight->RunningRaylength).size();
    }
    // Cleared so that the printed number covers exactly one pass, like engineHits. The counts are
    // printed for the reader to compare; a difference does not stop the run.
    sink = 0;
    rawAll();
    std::printf("hits on the paths: engine %zu, raw %zu\n", engineHits, static_cast<std::size_t>(sink));

    // Alternating rounds, best of each, so that the machine's load weighs on both alike.
    double step = 1e30, rawStep = 1e30;
    for (int round = 0; round < 7; ++round) {
        step = std::min(step, medianSeconds(5, stepAll));
        rawStep = std::min(rawStep, medianSeconds(5, rawAll));
    }
    // The aim ray: one 2,000-unit ray a frame from the eye, swept across the valley.
    rig.aimRay->setEnabled(true);
    platform::Transform& eye = rig.aimRay->transform();
    std::vector<glm::quat> looks;
    for (int i = 0; i < 400; ++i) {
        // Pitch steps from 2 to 12 degrees and starts over every seven looks, while yaw goes from
        // -60 to 59.7 in steps of 0.3. The rotations are built here so that the conversion is not
        // timed.
        looks.push_back(platform::Transform::euler({2.0f + 10.0f * static_cast<float>(i % 7) / 6.0f,
                                                    -60.0f + 120.0f * static_cast<float>(i) / 400.0f, 0.0f}));
    }
    auto aimAll = [&] {
        for (const glm::quat& q : looks) {
            eye.setRotation(q);
            rig.aimRay->onFrame();
        }
    };
    double aim = 1e30;
    for (int round = 0; round < 7; ++round) aim = std::min(aim, medianSeconds(5, aimAll));

    // step is the time of a whole pass, so it is divided by the path count: 4 ms over 2000 paths
    // would be 2 us a step.
    const double perStep = step / static_cast<double>(paths.size());
    const double perRaw = rawStep / static_cast<double>(paths.size());
    std::printf("paths: %zu, bullet hits during the step runs: %d\n", paths.size(), flight->hitcount);
    std::printf("figure: shot_to_kill_us %.1f us\n", percentile(shotSeconds, 0.5) * 1e6);
    std::printf("figure: shot_to_kill_frames %.0f frames\n", percentile(shotFrames, 0.5));
    std::printf("figure: shot_to_kill_game_ms %.1f ms\n", percentile(shotGameMs, 0.5));
    std::printf("figure: bullet_step_us %.3f us\n", perStep * 1e6);
    std::printf("figure: bullet_step_raw_us %.3f us\n", perRaw * 1e6);
    // Above 1 means that the game's step costs more than its two bare rays; the excess covers the
    // hook's own work and the resets in stepAll.
    std::printf("figure: bullet_step_ratio %.3f\n", perStep / perRaw);
    std::printf("figure: aim_ray_us %.3f us\n", aim / static_cast<double>(looks.size()) * 1e6);
    return 0;
}
