/*
 * Checks the built hunt world as a player meets it: spawn points in clear sight, places to stand,
 * colliders that stop bullets, ground drawn no more than once, and materials, sky, fog and weather
 * that follow the environment. HuntWorldTest cases work on the world the fixture has just built.
 * HuntWorldLooks sets the environment before it builds its own, because the build is what applies
 * it. The HuntWorldPrepare cases call prepare directly and compare its output between runs and
 * seeds.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "HuntWorldFixture.h"
#include "hunt/Game_Controller.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "scenes/LevelTable.h"
#include "scenes/hunt/HuntSpawns.h"

using platform::GameObject;
using platform::physics::Physics;
using platform::physics::RaycastHit;
using scenes::HuntSpawns;
using scenes::HuntTerrain;
using scenes::HuntWorld;

namespace {

// Children come back in sibling order, which the tests of the first spawn points rely on.
std::vector<GameObject*> childrenOf(GameObject* root) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < root->transform().childCount(); ++i)
        out.push_back(&root->transform().child(i).gameObject());
    return out;
}

// Leaves height out, so a slope between two points does not count as distance.
float horizontal(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST_F(HuntWorldTest, EverySpawnPointIsSeenFromTheEyeOnOpenGround) {
    ASSERT_NE(world.targetsRoot, nullptr);
    EXPECT_EQ(world.targetsRoot->name(), "Targets_Root");
    const std::vector<GameObject*> points = childrenOf(world.targetsRoot);
    ASSERT_GE(points.size(), static_cast<std::size_t>(LevelTable::kSpawnPoints));
    const HuntTerrain& terrain = *data().terrain;
    const glm::vec3 eye = world.eye;
    auto& nav = platform::nav::NavigationSystem::of(engine());
    ASSERT_TRUE(nav.hasNavMesh());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "spawn point " << i);
        const glm::vec3 p = points[i]->transform().position();
        const glm::vec3 target = HuntSpawns::targetOf(p);
        const float distance = glm::distance(eye, target);
        EXPECT_GE(distance, HuntSpawns::kMinDistance);
        EXPECT_LE(distance, HuntSpawns::kMaxDistance);

        // Nothing the aim ray or a bullet meets stands between the eye and the animal.
        RaycastHit hit;
        // No hit at all passes too. A hit may lie only in the last 0.3 before the target: at a
        // distance of 60, one at 59.8 passes and one at 59.5 fails.
        if (Physics::raycast(eye, target - eye, distance, hit, kGameMask)) {
            EXPECT_GT(hit.distance, distance - 0.3f) << "blocked by " << hit.object->name();
        }

        // On the ground, the terrain first under it, dry, gentle and on the navmesh.
        EXPECT_NEAR(p.y, terrain.height(p.x, p.z), 1e-3f);
        // The ray starts 60 above the point and ends 60 below it, so a rock, trunk or roof
        // overhead would be hit before the terrain.
        ASSERT_TRUE(Physics::raycast(p + glm::vec3(0, 60, 0), {0, -1, 0}, 120.0f, hit, kGameMask));
        EXPECT_EQ(hit.object.get(), world.terrain);
        EXPECT_NEAR(hit.point.y, p.y, 2e-3f);
        EXPECT_FALSE(terrain.inWater(p.x, p.z));
        // An upward component above 0.9 means a slope of less than about 26 degrees.
        EXPECT_GT(terrain.normal(p.x, p.z).y, 0.9f);
        const auto onMesh = nav.nearestPoint(p, {0.5f, 2.0f, 0.5f});
        ASSERT_TRUE(onMesh.has_value());
        EXPECT_LT(horizontal(*onMesh, p), 0.5f);
    }
}

TEST_F(HuntWorldTest, TheFirstFourPointsAreTheNearOnes) {
    const std::vector<GameObject*> points = childrenOf(world.targetsRoot);
    const glm::vec3 stand = world.playerPositions.front()->transform().position();
    float farthestEasy = 0.0f, nearestOther = 1e9f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = horizontal(points[i]->transform().position(), stand);
        if (i < HuntSpawns::kEasyPoints) {
            farthestEasy = std::max(farthestEasy, d);
        } else {
            nearestOther = std::min(nearestOther, d);
        }
    }
    EXPECT_LT(farthestEasy, 80.0f);
    // Comparing the farthest easy point with the nearest other one covers every pair between the
    // two sets.
    EXPECT_LT(farthestEasy, nearestOther);
    // Spread out: no two points share a spot.
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            EXPECT_GT(glm::distance(points[i]->transform().position(), points[j]->transform().position()),
                      5.0f);
        }
    }
}

TEST_F(HuntWorldTest, TheFirstPlayerPositionIsOnTheRiseFacingTheValley) {
    ASSERT_NE(world.playerRoot, nullptr);
    EXPECT_EQ(world.playerRoot->name(), "Player_Root");
    ASSERT_GE(world.playerRoot->transform().childCount(), 1u);
    const platform::Transform& first = world.playerRoot->transform().child(0);
    const HuntTerrain& terrain = *data().terrain;
    const glm::vec3 v = terrain.vantage();
    EXPECT_NEAR(first.position().y, v.y, 1e-3f);
    EXPECT_LT(horizontal(first.position(), v), HuntTerrain::kPlateauRadius);
    EXPECT_NEAR(world.eye.y - first.position().y, HuntSpawns::kEyeHeight, 1e-4f);
    // Facing north into the valley, with the easy points in front.
    const glm::vec3 forward = first.forward();
    EXPECT_GT(forward.z, 0.7f);
    for (int i = 0; i < HuntSpawns::kEasyPoints; ++i) {
        const glm::vec3 to =
            world.spawnPoints[static_cast<std::size_t>(i)]->transform().position() - first.position();
        // Both vectors are flattened to x and z, so the height difference down to the valley does
        // not spoil the angle.
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2(to.x, to.z)), glm::vec2(forward.x, forward.z)), 0.7f)
            << i;
    }
    // Every player position stands on the plateau.
    for (GameObject* p : world.playerPositions) EXPECT_NEAR(p->transform().position().y, v.y, 1e-3f);
}

TEST_F(HuntWorldTest, BulletsStopOnTrunksRocksAndWalls) {
    const std::vector<GameObject*> scene = engine().findAllWithTag("scene");
    // The build's own count must match the tagged objects, so a collider left without the tag
    // shows up here.
    EXPECT_EQ(scene.size(), world.colliders);
    std::set<std::string> names;
    for (GameObject* o : scene) names.insert(o->name());
    for (const char* kind : {"Terrain", "TreeTrunk", "Boulder", "Outcrop", "Cliff", "Hut", "StandingStone"}) {
        EXPECT_TRUE(names.count(kind)) << kind;
    }
    // A level shot at a trunk at chest height ends on the trunk.
    int checked = 0;
    for (GameObject* o : scene) {
        // Twenty trunks are enough; the rest are skipped, and the count after the loop fails a
        // world with fewer.
        if (o->name() != "TreeTrunk" || checked == 20) continue;
        const glm::vec3 base = o->transform().position();
        // The shot starts 6 to the side and runs 12, so the trunk's base position lies halfway
        // along it.
        const glm::vec3 from = base + glm::vec3(-6.0f, 1.2f, 0.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(from, {1, 0, 0}, 12.0f, hit, kGameMask));
        EXPECT_EQ(hit.object->tag(), "scene");
        ++checked;
    }
    EXPECT_EQ(checked, 20);
    // The pond is no wall: a ray through its surface goes on to the basin floor.
    const glm::vec2 b = data().terrain->basinCentre();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({b.x, 80.0f, b.y}, {0, -1, 0}, 200.0f, hit, kGameMask));
    EXPECT_EQ(hit.object.get(), world.terrain);
    EXPECT_LT(hit.point.y, data().terrain->waterLevel());
    // Layer 4 is one that kGameMask leaves out, which is why the ray above passes through the
    // surface.
    EXPECT_EQ(world.water->layer(), 4);
}

TEST_F(HuntWorldTest, EightGroupsWiredToTheEnvironment) {
    ASSERT_NE(world.environment, nullptr);
    const Game_Controller& gc = *world.environment;
    // The order here is the index order of world.groups: entry g is compared with group g, so the
    // two must be changed together.
    const std::vector<const Game_Controller::Renderers*> arrays = {
        &gc.CliffMesh, &gc.DirtEdgeMesh, &gc.GroundBrushMesh, &gc.TreeMesh,
        &gc.WallMesh,  &gc.PipeMesh,     &gc.TerrainMesh,     &gc.TexFasedMesh};
    for (std::size_t g = 0; g < scenes::kMeshGroupCount; ++g) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        // An empty group would make the pairwise comparison below pass without checking anything.
        ASSERT_FALSE(world.groups[g].empty());
        ASSERT_EQ(arrays[g]->size(), world.groups[g].size());
        for (std::size_t i = 0; i < world.groups[g].size(); ++i)
            EXPECT_EQ((*arrays[g])[i].get(), world.groups[g][i]);
    }
    EXPECT_EQ(gc.SnowGroudBrush->name, "SnowGroudBrush");
    EXPECT_EQ(gc.JungleEdge->name, "JungleEdge");
    EXPECT_EQ(gc.ForestPiper->name, "ForestPiper");
    EXPECT_EQ(gc.JungleTexFased->name, "JungleTexFased");
    // The index matters: 0, 1 and 2 are snow, forest and jungle, the same numbers HuntWorldLooks
    // uses for its environments.
    ASSERT_EQ(gc.skyboxes.size(), 3u);
    EXPECT_EQ(gc.skyboxes[0]->name, "SnowSky");
    EXPECT_EQ(gc.skyboxes[1]->name, "ForestSky");
    EXPECT_EQ(gc.skyboxes[2]->name, "JungleSky");
    EXPECT_EQ(gc.water.get(), world.water);
    EXPECT_EQ(gc.Snowfalling.get(), world.snowfalling);
    EXPECT_EQ(gc.Raining.get(), world.raining);
    // No environment has been chosen in this fixture, so neither weather is running.
    EXPECT_FALSE(world.snowfalling->activeSelf());
    EXPECT_FALSE(world.raining->activeSelf());
}

TEST_F(HuntWorldTest, WellUnderThreeHundredDrawsFromTheVantage) {
    GameObject* eye = engine().createObject("Eye");
    eye->transform().setPosition(world.eye);
    eye->addComponent<platform::render::Camera>()->setFarClipPlane(1000.0f);
    auto& render = engine().systemOrAdd<platform::render::RenderWorld>();
    // The limit held here is 150 draw calls, in each of eight views: four headings, each at a
    // slight and a steeper downward tilt.
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (const float pitch : {5.0f, 30.0f}) {
            eye->transform().setEulerAngles({pitch, yaw, 0.0f});
            platform::render::FramePlan plan;
            platform::render::FramePlan::build(render, 1280, 720, true, plan);
            EXPECT_LT(plan.drawCalls(), 150u) << yaw << ", " << pitch;
        }
    }
}

// However near or far the eye, however wide or narrow its view and with fog
// or without, each chunk of ground is drawn by one thing at a time (its
// block or itself, at one of its details) and the ground under the eye by
// exactly one.
TEST_F(HuntWorldTest, TheGroundIsDrawnOnceWhereverTheEyeIsAndHoweverWideItLooks) {
    // The test first maps every terrain mesh to the chunks it covers, then builds a frame plan
    // looking straight down for each of 108 settings and counts how often each chunk is drawn.
    const scenes::HuntWorldData& d = data();
    constexpr int kChunks = HuntTerrain::kChunks * HuntTerrain::kChunks;
    ASSERT_EQ(d.terrainChunks.size(), std::size_t(kChunks));
    ASSERT_EQ(d.terrainLods.size(), HuntWorld::kTerrainLods.size());
    ASSERT_EQ(d.terrainBlocks.size(), std::size_t(kChunks / 4));
    // Every terrain mesh, as the chunks it draws.
    std::map<const platform::render::Mesh*, std::vector<int>> meshes;
    for (int c = 0; c < kChunks; ++c) {
        const auto i = static_cast<std::size_t>(c);
        meshes[d.terrainChunks[i].get()] = {c};
        for (const auto& lods : d.terrainLods) meshes[lods[i].get()] = {c};
        // A block covers two by two chunks. With eight chunks a side, chunk 19 is in row 2 and
        // column 3, so its block is (2 / 2) * 4 + 3 / 2 = 5.
        const int block =
            (c / HuntTerrain::kChunks / 2) * (HuntTerrain::kChunks / 2) + (c % HuntTerrain::kChunks) / 2;
        // The first chunk of a block creates the entry and the other three join it, so drawing the
        // block counts for all four.
        meshes[d.terrainBlocks[static_cast<std::size_t>(block)].get()].push_back(c);
    }
    const auto chunkAt = [](float x, float z) {
        const auto index = [](float v) {
            // Shifts the map's centre to its corner and divides by the chunk side of 64; the clamp
            // keeps a point on the far edge in the last chunk. On a map 512 wide, x = 70 gives (70
            // + 256) / 64 = 5.09, so column 5.
            return std::clamp(static_cast<int>((v + 0.5f * HuntTerrain::kSize) / 64.0f), 0,
                              HuntTerrain::kChunks - 1);
        };
        return index(z) * HuntTerrain::kChunks + index(x);
    };

    GameObject* eye = engine().createObject("Eye");
    auto* camera = eye->addComponent<platform::render::Camera>();
    camera->setFarClipPlane(2500.0f);
    auto& render = engine().systemOrAdd<platform::render::RenderWorld>();
    const HuntTerrain& terrain = *d.terrain;
    const glm::vec2 places[] = {{world.eye.x, world.eye.z}, {0.0f, 0.0f},     {-128.0f, -128.0f},
                                {-250.0f, 250.0f},          {70.0f, -100.0f}, {200.0f, 30.0f}};
    for (const bool fog : {true, false}) {
        platform::render::RenderSettings::setFog(fog);
        for (const glm::vec2& at : places) {
            for (const float above : {2.0f, 90.0f, 200.0f}) {
                for (const float fov : {60.0f, 10.0f, 100.0f}) {
                    SCOPED_TRACE(testing::Message() << "fog " << fog << " at " << at.x << ", " << at.y << ", "
                                                    << above << " up, " << fov << " degrees");
                    eye->transform().setPosition(terrain.ground(at.x, at.y) + glm::vec3(0.0f, above, 0.0f));
                    // A pitch of 90 degrees looks straight down, which puts the chunk under the
                    // eye in the middle of the view.
                    eye->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
                    camera->setFieldOfView(fov);
                    platform::render::FramePlan plan;
                    platform::render::FramePlan::build(render, 1280, 720, false, plan);
                    std::vector<int> drawn(kChunks, 0);
                    // Ground may land in either list, so both are counted; a chunk present in the
                    // two at once would reach 2 and fail.
                    for (const auto* batches : {&plan.passes.at(0).opaque, &plan.passes.at(0).fogged}) {
                        for (const platform::render::DrawBatch& b : *batches) {
                            const auto it = meshes.find(b.mesh.get());
                            if (it == meshes.end()) continue;
                            for (const int c : it->second) ++drawn[static_cast<std::size_t>(c)];
                        }
                    }
                    // Chunks outside the view are drawn zero times, so only the upper limit holds
                    // for all of them.
                    for (std::size_t c = 0; c < drawn.size(); ++c) EXPECT_LE(drawn[c], 1) << "chunk " << c;
                    EXPECT_EQ(drawn[static_cast<std::size_t>(chunkAt(at.x, at.y))], 1);
                }
            }
        }
    }
}

// Each environment, chosen and unlocked, dresses the built world.
class HuntWorldLooks : public HuntWorldTest,
                       public testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    // Skips HuntWorldTest::SetUp, which would build the world before the environment is set. That
    // version also syncs physics, which this suite does without because it casts no rays.
    void SetUp() override {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): the world is built below, once dressed
        EngineTest::SetUp();
        const int env = std::get<1>(GetParam());
        platform::Prefs::setInt("temp", 10);
        platform::Prefs::setInt("temp1", 15);
        // The flags are static and outlive a test, so all three are written each time to clear the
        // one set for the previous environment.
        Game_Controller::Snow = env == 0;
        Game_Controller::Forest = env == 1;
        Game_Controller::Jungle = env == 2;
        world = HuntWorld::build(engine(), data());
    }
};

TEST_P(HuntWorldLooks, EveryGroupAndTheSkyTakeTheEnvironment) {
    const std::string prefix = std::get<0>(GetParam());
    const int env = std::get<1>(GetParam());
    for (std::size_t g = 0; g < scenes::kMeshGroupCount; ++g) {
        // rfind with start position 0 can match only at the very beginning, so this asks whether
        // the material's name starts with the prefix.
        for (auto* r : world.groups[g])
            EXPECT_EQ(r->material()->name.rfind(prefix, 0), 0u) << r->material()->name;
    }
    using platform::render::RenderSettings;
    EXPECT_EQ(RenderSettings::skybox()->name, prefix + "Sky");
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), platform::render::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), env == 0 ? 0.013f : 0.008f);
    // Of the three, only the forest shows the pond's surface, and only the snow environment runs
    // its snowfall.
    EXPECT_EQ(world.water->activeSelf(), env == 1);
    EXPECT_EQ(world.snowfalling->activeSelf(), env == 0);

    // The sky meets the fog: far ground fades into the horizon, not into a band.
    const glm::ivec3 fog = env == 0 ? glm::ivec3(152, 152, 152) : glm::ivec3(198, 164, 89);
    // Colours are stored as fractions; scaling by 255 and rounding compares them as whole bytes,
    // so 0.596 counts as 152.
    EXPECT_EQ(glm::ivec3(glm::round(glm::vec3(RenderSettings::fogColor()) * 255.0f)), fog);
    const platform::render::SkyColors& sky = RenderSettings::activeSkyColors();
    EXPECT_EQ(glm::ivec3(glm::round(sky.horizon * 255.0f)), fog);
    EXPECT_EQ(glm::ivec3(glm::round(sky.bottom * 255.0f)), fog);
    EXPECT_GT(glm::length(sky.top - sky.horizon), 0.1f) << "a sky above the haze";
    // A scope's view keeps the naked eye's haze for what it magnifies.
    EXPECT_FLOAT_EQ(RenderSettings::fogReferenceFieldOfView(), 60.0f);
    // Snow is already falling when the hunt opens.
    if (env == 0) {
        // No frame has run since the build, so the flakes counted must have been put in the air by
        // the build itself.
        std::size_t flakes = 0;
        for (GameObject* e : childrenOf(world.snowfalling))
            flakes += e->getComponent<platform::render::ParticleEffect>()->particleCount();
        EXPECT_GT(flakes, 2000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, HuntWorldLooks,
                         testing::Values(std::make_tuple("Snow", 0), std::make_tuple("Forest", 1),
                                         std::make_tuple("Jungle", 2)));

TEST(HuntWorldPrepare, TheSameSeedGivesTheSameWorld) {
    const auto a = HuntWorld::prepare(HuntWorld::kSeed);
    const auto b = HuntWorld::prepare(HuntWorld::kSeed);
    // A neighbouring seed must give different heights, or a world that ignored its seed would pass
    // every comparison here.
    const auto other = HuntWorld::prepare(HuntWorld::kSeed + 1);
    EXPECT_EQ(a->terrain->data()->heights, b->terrain->data()->heights);
    EXPECT_NE(a->terrain->data()->heights, other->terrain->data()->heights);
    ASSERT_EQ(a->layout.spawnPoints.size(), b->layout.spawnPoints.size());
    for (std::size_t i = 0; i < a->layout.spawnPoints.size(); ++i) {
        // Exact equality is meant: the same seed has to repeat every value, with no tolerance for
        // drift.
        EXPECT_EQ(a->layout.spawnPoints[i].position, b->layout.spawnPoints[i].position);
        EXPECT_EQ(a->layout.spawnPoints[i].yaw, b->layout.spawnPoints[i].yaw);
    }
    ASSERT_EQ(a->scenery.colliders.size(), b->scenery.colliders.size());
    for (std::size_t i = 0; i < a->scenery.colliders.size(); ++i) {
        EXPECT_EQ(a->scenery.colliders[i].name, b->scenery.colliders[i].name);
        EXPECT_EQ(a->scenery.colliders[i].position, b->scenery.colliders[i].position);
        EXPECT_EQ(a->scenery.colliders[i].scale, b->scenery.colliders[i].scale);
    }
    ASSERT_EQ(a->scenery.pieces.size(), b->scenery.pieces.size());
    for (std::size_t i = 0; i < a->scenery.pieces.size(); ++i) {
        EXPECT_EQ(a->scenery.pieces[i].mesh->positions, b->scenery.pieces[i].mesh->positions);
        EXPECT_EQ(a->scenery.pieces[i].mesh->uvs, b->scenery.pieces[i].mesh->uvs);
    }
    EXPECT_TRUE(a->navMesh->valid());
    EXPECT_EQ(a->navMesh->polygonCount(), b->navMesh->polygonCount());

    // Built twice, the scene objects stand in the same places.
    auto built = [](const scenes::HuntWorldData& data) {
        // Each call has an engine of its own that ends with the call, so names and positions are
        // copied out, not pointers to objects.
        platform::Engine engine;
        HuntWorld::build(engine, data);
        std::vector<std::pair<std::string, glm::vec3>> out;
        for (GameObject* o : engine.findAllWithTag("scene"))
            out.emplace_back(o->name(), o->transform().position());
        for (const char* root : {"Targets_Root", "Player_Root"}) {
            for (GameObject* o : childrenOf(engine.find(root)))
                out.emplace_back(o->name(), o->transform().position());
        }
        return out;
    };
    // Vectors compare element by element, so the order in which objects are found has to repeat as
    // well.
    EXPECT_EQ(built(*a), built(*b));
}

TEST(HuntWorldPrepare, ReportsProgressToTheEnd) {
    std::vector<float> seen;
    HuntWorld::prepare(HuntWorld::kSeed, [&](float f) { seen.push_back(f); });
    // front and back need at least one report, so an empty list stops the test here.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}
