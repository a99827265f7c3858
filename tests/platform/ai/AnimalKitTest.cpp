/*
 * Drives animals through grazing, alarm, flight, charge and attack on an engine with a built
 * navmesh and a terrain collider, and checks their state and position after counted frames. The
 * fixture lays the ground first; a test then spawns animals, adjusts their settings, runs a frame
 * or more, and in most cases sets things off with a shot reported to the shared roster or with
 * direct damage. The checks read 60 frames as one second, so times in the settings translate
 * straight into frame counts.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalRoster.h"
#include "platform/ai/AttackReceiver.h"
#include "platform/ai/GroundFollower.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/HeightfieldCollider.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ai::AnimalAI;
using platform::ai::AnimalRoster;
using platform::ai::AnimalState;

namespace {

// Logs the damage of strikes in the order they land, so the number of entries is the number of
// strikes. It sits on the object tagged as the player.
class Wounds : public platform::ComponentOf<Wounds>, public platform::ai::AttackReceiver {
public:
    std::vector<float> taken;
    void receiveAttack(float damage) override { taken.push_back(damage); }
};

// Ground samples every 2 units from -kHalf to kHalf; flat unless a test lays hills.
constexpr float kHalf = 80.0f;
constexpr float kSpacing = 2.0f;
constexpr int kSamples = static_cast<int>(2.0f * kHalf / kSpacing) + 1;

// Stays between -2 and 2, with a slope of at most 2 / 9. HillyKit works out the expected ground
// from this same function.
float hills(float x, float z) { return 2.0f * std::sin(x / 9.0f) * std::cos(z / 11.0f); }

class AnimalKit : public EngineTest {
protected:
    // Builds the navmesh and the collider from one height array, so both describe the same ground.
    // An invalid mesh is a fatal failure, and since this runs inside SetUp, googletest then skips
    // the test body.
    void lay(bool hilly) {
        std::vector<float> heights;
        for (int r = 0; r < kSamples; ++r) {
            for (int c = 0; c < kSamples; ++c) {
                const float x = -kHalf + kSpacing * static_cast<float>(c),
                            z = -kHalf + kSpacing * static_cast<float>(r);
                // Row by row, x running fastest: sample (r, c) lands at index r * kSamples + c,
                // with 81 samples a side.
                heights.push_back(hilly ? hills(x, z) : 0.0f);
            }
        }
        const glm::vec3 corner(-kHalf, 0.0f, -kHalf);
        platform::nav::NavMeshSettings s;
        s.cellSize = 0.5f;
        s.cellHeight = 0.2f;
        const auto mesh = platform::nav::NavMeshBuilder::build(
            platform::nav::NavGeometry::fromHeights(corner, kSamples, kSamples, kSpacing, heights), s);
        ASSERT_TRUE(mesh->valid());
        platform::nav::NavigationSystem::of(engine()).install(mesh);
        GameObject* ground = engine().createObject("Terrain");
        ground->transform().setPosition(corner);
        // The array is moved away here, so this has to stay after the mesh build, which still
        // reads it.
        ground->addComponent<platform::physics::HeightfieldCollider>()->setHeights(
            kSamples, kSamples, kSpacing, std::move(heights));
    }

    void SetUp() override {
        EngineTest::SetUp();
        // Called from SetUp rather than a constructor, so a derived fixture's override is reached.
        // The base SetUp goes first because lay() uses the engine.
        lay(hilly());
    }
    virtual bool hilly() const { return false; }

    // Sets short, known ranges and times so that distances in the tests can be worked out by hand.
    // A test may overwrite them on the returned component before running frames.
    AnimalAI* spawn(const std::string& name, const glm::vec3& at, int aggression = 0,
                    const std::string& herd = {}) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition(at);
        o->addComponent<platform::nav::NavAgent>();
        auto* ai = o->addComponent<AnimalAI>();
        ai->settings.aggression = aggression;
        ai->settings.herd = herd;
        ai->settings.sightRadius = 10.0f;
        ai->settings.minGrazeTime = 0.5f;
        ai->settings.maxGrazeTime = 1.0f;
        ai->settings.wanderRadius = 6.0f;
        ai->settings.walkSpeed = 3.0f;
        ai->settings.attackDistance = 2.5f;
        ai->settings.attackInterval = 1.0f;
        ai->settings.attackDamage = 12.0f;
        ai->settings.useAnimations = false;
        return ai;
    }

    Wounds* player(const glm::vec3& at) {
        GameObject* o = engine().createObject("Hunter");
        o->setTag("Player");
        o->transform().setPosition(at);
        return o->addComponent<Wounds>();
    }

    AnimalRoster& roster() { return AnimalRoster::of(engine()); }

    static glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
    static float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(a - b)); }
};

TEST_F(AnimalKit, AHitSeenNearAHerdSendsItAwayTogetherAndItComesBack) {
    AnimalAI* sees = spawn("Deer", {0, 0, 0}, 0, "Deer");
    AnimalAI* mate = spawn("Deer", {12, 0, 4}, 0, "Deer");    // out of sight of the hit, in the herd
    AnimalAI* wary = spawn("Deer", {-2, 0, 6}, 1);            // a wary loner sees it, but only heeds it
    AnimalAI* far = spawn("Deer", {55, 0, 0}, 0, "Deer");     // beyond the herd's reach
    AnimalAI* other = spawn("Stag", {14, 0, -3}, 0, "Stag");  // another herd, out of sight
    frames(2);
    const std::vector<AnimalAI*> herd{sees, mate};
    std::vector<glm::vec3> start;
    for (AnimalAI* a : herd) start.push_back(a->transform().position());

    // The bullet strikes at (-8, 0, 1). With a sight radius of 10, sees is 8.1 away and wary 7.8,
    // while mate is 20.2 and other 22.4. So mate flees for its herd's sake, not for what it saw.
    roster().shotLanded({-8, 0, 1}, {-70, 0, 0});
    for (AnimalAI* a : herd) EXPECT_EQ(a->state(), AnimalState::Flee);
    EXPECT_EQ(wary->state(), AnimalState::Alert);
    EXPECT_NE(far->state(), AnimalState::Flee);
    EXPECT_NE(other->state(), AnimalState::Flee);

    frames(90);
    // The same way, away from where the bullet struck: along +x.
    for (std::size_t i = 0; i < herd.size(); ++i) {
        const glm::vec3 moved = flat(herd[i]->transform().position() - start[i]);
        EXPECT_GT(glm::length(moved), 6.0f) << i;
        // An x part above 0.9 of the unit direction means within about 26 degrees of +x.
        EXPECT_GT(moved.x / glm::length(moved), 0.9f) << i;
    }
    // Calm again, back around home.
    ASSERT_TRUE(runUntil(
        [&] {
            // Both must be calm and within 7 units of home in the same frame; the wait ends after
            // a minute.
            for (AnimalAI* a : herd) {
                if (a->state() == AnimalState::Flee ||
                    flatDistance(a->transform().position(), a->home()) > a->settings.wanderRadius + 1.0f) {
                    return false;
                }
            }
            return true;
        },
        60 * 60));
}

// However often it is sent off, a flight ends within the vantage point's range
// and within its roaming distance of home.
struct Bounds {
    const char* name;
    // A radius of 0 leaves that bound out of the checks.
    float rangeRadius;
    float roamRadius;
};

class FlightBounds : public AnimalKit, public ::testing::WithParamInterface<Bounds> {};

// A flight of 40 units is more than the bounds allow: from x = 10 the Range case leaves only 10
// units to the edge at 20. Positions are checked every frame, with one unit of slack, so a brief
// overshoot fails too.
TEST_P(FlightBounds, AFlightStaysWithinItsBounds) {
    AnimalAI* deer = spawn("Deer", {10, 0, 0});
    deer->settings.rangeCentre = {0, 0, 0};
    deer->settings.rangeRadius = GetParam().rangeRadius;
    deer->settings.roamRadius = GetParam().roamRadius;
    deer->settings.fleeDistance = 40.0f;
    frames(2);
    const glm::vec3 home = deer->home();
    for (int i = 0; i < 4; ++i) {
        // Measured from where the deer stands now, so each of the four blows comes from the same
        // side of it.
        deer->takeDamage(1.0f, deer->transform().position() - glm::vec3(3, 0, 1));
        EXPECT_EQ(deer->state(), AnimalState::Flee);
        for (int f = 0; f < 240; ++f) {
            frames(1);
            const glm::vec3 p = deer->transform().position();
            if (GetParam().rangeRadius > 0.0f) {
                ASSERT_LE(flatDistance(p, {0, 0, 0}), GetParam().rangeRadius + 1.0f) << i << " " << f;
            }
            if (GetParam().roamRadius > 0.0f) {
                ASSERT_LE(flatDistance(p, home), GetParam().roamRadius + 1.0f) << i << " " << f;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, FlightBounds,
                         ::testing::Values(Bounds{"Range", 20.0f, 0.0f}, Bounds{"Roam", 0.0f, 15.0f},
                                           Bounds{"Both", 30.0f, 12.0f}),
                         [](const ::testing::TestParamInfo<Bounds>& item) {
                             return std::string(item.param.name);
                         });

struct Heed {
    int aggression;
    bool hears;
};

class HeardShot : public AnimalKit, public ::testing::WithParamInterface<Heed> {};

// The shot is 49 or 51 units off against a hearing radius of 50. That one unit covers the 0.1 or
// so the deer may walk in the first two frames.
TEST_P(HeardShot, ShyAndWaryAnimalsFreezeAndGrazeAgain) {
    AnimalAI* deer = spawn("Deer", {0, 0, 0}, GetParam().aggression);
    deer->settings.hearingRadius = 50.0f;
    deer->settings.alertTime = 2.0f;
    frames(2);
    const glm::vec3 origin = GetParam().hears ? glm::vec3(-49, 0, 0) : glm::vec3(-51, 0, 0);
    roster().shotFired(origin);
    if (!GetParam().hears) {
        EXPECT_NE(deer->state(), AnimalState::Alert);
        return;
    }
    EXPECT_EQ(deer->state(), AnimalState::Alert);
    const glm::vec3 where = deer->transform().position();
    const glm::quat heading = deer->transform().rotation();
    frames(60);
    EXPECT_EQ(deer->state(), AnimalState::Alert);
    EXPECT_EQ(deer->transform().position(), where) << "frozen where it stood";
    EXPECT_EQ(deer->transform().rotation(), heading);
    // 125 frames in all, just past the alert time of 120. Grazing lasts at least 0.5 s, or 30
    // frames, so it cannot yet have given way to a walk.
    frames(65);
    EXPECT_EQ(deer->state(), AnimalState::Graze);
}

INSTANTIATE_TEST_SUITE_P(Kit, HeardShot,
                         ::testing::Values(Heed{0, true}, Heed{1, true}, Heed{0, false}, Heed{1, false}),
                         [](const ::testing::TestParamInfo<Heed>& item) {
                             return std::string(item.param.aggression == 0 ? "Shy" : "Wary") +
                                    (item.param.hears ? "InEarshot" : "OutOfEarshot");
                         });

// A provoked bold or hunting animal watches the player, charges and strikes
// it once per attack cycle; only the hunter's strikes hurt.
class Provoked : public AnimalKit, public ::testing::WithParamInterface<int> {};

// The reaction time of 1 s is bracketed by frames 55 and 65. The charge then covers 57.5 units to
// striking distance at 8 units a second, about 7 s of the 20 s allowed.
TEST_P(Provoked, ItWatchesChargesAndStrikesOncePerCycle) {
    Wounds* wounds = player({0, 0, -30});
    AnimalAI* rex = spawn("Rex", {0, 0, 30}, GetParam());
    rex->settings.reactionTime = 1.0f;
    rex->settings.runSpeed = 8.0f;
    frames(2);
    roster().shotFired({0, 1.6f, -30});
    EXPECT_EQ(rex->state(), AnimalState::Alert);
    EXPECT_EQ(rex->target(), &wounds->gameObject());
    frames(55);
    EXPECT_EQ(rex->state(), AnimalState::Alert) << "watches for its reaction time";
    frames(10);
    EXPECT_EQ(rex->state(), AnimalState::Chase);
    ASSERT_TRUE(runUntil([&] { return rex->state() == AnimalState::Attack; }, 60 * 20));
    EXPECT_LE(glm::distance(rex->transform().position(), wounds->transform().position()), 2.5f);
    // Ten seconds in reach at one strike a second gives about ten; one either way allows for where
    // the cycle stood.
    frames(60 * 10);
    EXPECT_EQ(rex->state(), AnimalState::Attack);
    if (GetParam() == platform::ai::kHunter) {
        // One strike per second of reach; the first came a second in.
        EXPECT_GE(wounds->taken.size(), 9u);
        EXPECT_LE(wounds->taken.size(), 11u);
        for (float d : wounds->taken) EXPECT_FLOAT_EQ(d, 12.0f);
    } else {
        EXPECT_TRUE(wounds->taken.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, Provoked, ::testing::Values(platform::ai::kBold, platform::ai::kHunter),
                         [](const ::testing::TestParamInfo<int>& item) {
                             return std::string(item.param == platform::ai::kHunter ? "Hunter" : "Bold");
                         });

TEST_F(AnimalKit, OneChargesAtATimeAndTheNextWhenItFalls) {
    Wounds* wounds = player({0, 0, -30});
    AnimalAI* first = spawn("Rex", {-6, 0, 30}, platform::ai::kHunter);
    AnimalAI* second = spawn("Rex", {6, 0, 30}, platform::ai::kHunter);
    frames(2);
    roster().shotFired({0, 1.6f, -30});
    frames(60);
    // Both stand 60.3 units from the player, so either may go first and the test follows whichever
    // did. If neither went, charger is second and the next check fails.
    const bool firstGoes = first->state() == AnimalState::Chase;
    AnimalAI* charger = firstGoes ? first : second;
    AnimalAI* waiting = firstGoes ? second : first;
    EXPECT_EQ(charger->state(), AnimalState::Chase);
    EXPECT_EQ(waiting->state(), AnimalState::Alert);
    EXPECT_EQ(waiting->target(), &wounds->gameObject());
    frames(120);
    EXPECT_EQ(waiting->state(), AnimalState::Alert);
    charger->takeDamage(1000.0f, {0, 0, -30});
    EXPECT_TRUE(charger->isDead());
    ASSERT_TRUE(runUntil([&] { return waiting->state() == AnimalState::Chase; }, 120));
}

// With a charge arc, only one in front of the player comes on, the nearest
// of those first; one beside the player keeps watching.
TEST_F(AnimalKit, TheNearestInFrontOfThePlayerChargesFirst) {
    Wounds* wounds = player({0, 0, -30});  // faces +z
    // This one is closest to the player at 25.1 units, but about 85 degrees off its facing and so
    // outside the arc. nearer is 50.2 away at 6 degrees and far 70.1 at 3 degrees, which fixes the
    // order: nearer, then far.
    AnimalAI* beside = spawn("Rex", {-25, 0, -28}, platform::ai::kHunter);
    AnimalAI* far = spawn("Rex", {4, 0, 40}, platform::ai::kHunter);
    AnimalAI* nearer = spawn("Rex", {-5, 0, 20}, platform::ai::kHunter);
    for (AnimalAI* a : {beside, far, nearer}) a->settings.chargeArc = 50.0f;
    frames(2);
    roster().shotFired({0, 1.6f, -30});
    frames(60);
    EXPECT_EQ(nearer->state(), AnimalState::Chase);
    EXPECT_EQ(far->state(), AnimalState::Alert);
    EXPECT_EQ(beside->state(), AnimalState::Alert);
    nearer->takeDamage(1000.0f, {0, 0, -30});
    ASSERT_TRUE(runUntil([&] { return far->state() == AnimalState::Chase; }, 120));
    EXPECT_EQ(beside->state(), AnimalState::Alert);
    EXPECT_EQ(beside->target(), &wounds->gameObject());
}

// A hunter outside the kit holds a charger's place on its target.
TEST_F(AnimalKit, AHunterOutsideTheKitTakesAChargersPlace) {
    Wounds* wounds = player({0, 0, -30});
    AnimalAI* rex = spawn("Rex", {0, 0, 20}, platform::ai::kHunter);
    GameObject* dog = engine().createObject("Dog");
    frames(2);
    // With the dog on the hunt the place is taken, so rex keeps watching until the dog is
    // destroyed.
    roster().joinHunt(*dog, wounds->gameObject());
    EXPECT_EQ(roster().huntersOutsideTheKit(wounds->gameObject()), 1);
    roster().shotFired({0, 1.6f, -30});
    frames(120);
    EXPECT_EQ(rex->state(), AnimalState::Alert);
    engine().destroy(dog);
    frames(1);
    EXPECT_EQ(roster().huntersOutsideTheKit(wounds->gameObject()), 0) << "gone with the hunter";
    ASSERT_TRUE(runUntil([&] { return rex->state() == AnimalState::Chase; }, 120));
}

// Starting 10 units away, short of the charge distance of 35, rex first retreats. The state is
// Flee, but it keeps its target, unlike a plain flight. The check on where it turns allows 3 units
// less than 35.
TEST_F(AnimalKit, ProvokedTooCloseItBacksOffThenCharges) {
    Wounds* wounds = player({0, 0, 0});
    AnimalAI* rex = spawn("Rex", {0, 0, 10}, platform::ai::kHunter);
    rex->settings.chargeDistance = 35.0f;
    frames(2);
    rex->takeDamage(5.0f, {0, 0, 0});
    frames(60);
    EXPECT_EQ(rex->state(), AnimalState::Flee);
    EXPECT_EQ(rex->target(), &wounds->gameObject());
    ASSERT_TRUE(runUntil([&] { return rex->state() == AnimalState::Chase; }, 60 * 20));
    EXPECT_GE(flatDistance(rex->transform().position(), {0, 0, 0}), 32.0f);
    ASSERT_TRUE(runUntil([&] { return rex->state() == AnimalState::Attack; }, 60 * 20));
}

// No shot is fired: sight alone sets off the two at 9 units, inside the radius of 10, and leaves
// out the bear at 20.
TEST_F(AnimalKit, AShyAnimalRunsFromThePlayerWithinSightAndABoldOneTurnsOnIt) {
    player({0, 0, 0});
    AnimalAI* deer = spawn("Deer", {0, 0, 9});
    AnimalAI* bear = spawn("Bear", {0, 0, -9}, platform::ai::kBold);
    AnimalAI* away = spawn("Bear", {0, 0, 20}, platform::ai::kBold);
    frames(20);
    EXPECT_EQ(deer->state(), AnimalState::Flee);
    EXPECT_EQ(bear->state(), AnimalState::Alert);
    EXPECT_NE(away->state(), AnimalState::Alert);
}

class HillyKit : public AnimalKit {
protected:
    bool hilly() const override { return true; }
    // The heightfield's own surface: two triangles per cell, split along the
    // (c+1, r)-(c, r+1) diagonal.
    static float fieldHeight(float x, float z) {
        // The whole part of u and v picks the cell, the fraction the place in it. At x = -39.5, z
        // = 3 they are 20.25 and 41.5: cell (20, 41), with fu + fv = 0.75, so the first triangle.
        const float u = (x + kHalf) / kSpacing, v = (z + kHalf) / kSpacing;
        const float c = std::floor(u), r = std::floor(v);
        const float fu = u - c, fv = v - r;
        const auto h = [&](float dc, float dr) {
            return hills(-kHalf + kSpacing * (c + dc), -kHalf + kSpacing * (r + dr));
        };
        // Each branch is the plane through three corners. Where fu + fv = 1 both give fu * h(1, 0)
        // + fv * h(0, 1), so the triangles meet without a step.
        return fu + fv <= 1.0f
                   ? h(0, 0) + fu * (h(1, 0) - h(0, 0)) + fv * (h(0, 1) - h(0, 0))
                   : h(1, 1) + (1.0f - fu) * (h(0, 1) - h(1, 1)) + (1.0f - fv) * (h(1, 0) - h(1, 1));
    }
};

// The feet follow the terrain, not the navmesh's coarser detail surface.
TEST_F(HillyKit, AGroundFollowerKeepsTheFeetOnTheTerrain) {
    AnimalAI* deer = spawn("Deer", {-40, hills(-40, 3), 3});
    deer->gameObject().addComponent<platform::ai::GroundFollower>();
    deer->settings.wanderRadius = 40.0f;
    deer->settings.walkSpeed = 5.0f;
    float travelled = 0.0f;
    glm::vec3 last = deer->transform().position();
    for (int i = 0; i < 1200; ++i) {
        frames(1);
        const glm::vec3 p = deer->transform().position();
        travelled += flatDistance(p, last);
        last = p;
        // The first frame is let off, leaving the follower one update to place the deer.
        if (i > 0) {
            ASSERT_NEAR(p.y, fieldHeight(p.x, p.z), 1e-3f) << i;
        }
    }
    // Path length summed step by step, not distance from the start; it shows the heights were
    // checked on the move.
    EXPECT_GT(travelled, 30.0f);
}

}  // namespace
