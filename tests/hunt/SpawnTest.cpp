#include <set>
#include <vector>

#include "HuntScene.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "hunt/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

using platform::GameObject;

namespace {

// The spawn point an animal stands on (points are 10 units apart on x).
int pointOf(const platform::ObjectRef& animal) {
    return static_cast<int>(std::lround(animal->transform().position().x / 10.0f));
}

// The draws a seeded source gives for count animals with the given bound.
std::vector<int> draws(std::uint64_t seed, int count, int bound) {
    platform::Random::seed(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(platform::Random::range(0, bound));
    return out;
}

// Where each draw lands: the drawn point, else the first free one above,
// else the nearest free one below.
std::vector<int> placements(const std::vector<int>& drawn, std::vector<bool> taken) {
    std::vector<int> out;
    for (int r : drawn) {
        int chosen = -1;
        for (int i = r; i < static_cast<int>(taken.size()) && chosen < 0; ++i) {
            if (!taken[i]) chosen = i;
        }
        for (int i = r - 1; i >= 0 && chosen < 0; --i) {
            if (!taken[i]) chosen = i;
        }
        out.push_back(chosen);
        if (chosen >= 0) taken[chosen] = true;
    }
    return out;
}

struct SpawnCase {
    int level;
    int spawnPoints;
    int animals;  // TargetCount of the level (or the scene's count for 40)
    std::uint64_t seed;
    int bound;  // the draw bound the level must use
    const char* templateName;
};

class SpawnTableTest : public HuntTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTableTest, AnimalsLandWhereTheSeededDrawsAndTheSearchPutThem) {
    const SpawnCase c = GetParam();
    config.spawnPoints = c.spawnPoints;
    config.targetCount.assign(40, c.animals);
    config.lastLevelCount = c.animals;
    if (c.level == 40) config.targetCount.assign(40, 1);  // must not be used
    const std::vector<int> expected = placements(draws(c.seed, c.animals, c.bound),
                                                 std::vector<bool>(static_cast<std::size_t>(c.spawnPoints)));

    platform::Random::seed(c.seed);
    loadHunt(c.level);

    ASSERT_EQ(setup().Total_TargetCount, c.animals);
    ASSERT_EQ(setup().Animals.size(), static_cast<std::size_t>(c.animals));
    std::set<int> used;
    for (int n = 0; n < c.animals; ++n) {
        const platform::ObjectRef& animal = setup().Animals[static_cast<std::size_t>(n)];
        ASSERT_TRUE(animal) << n;
        EXPECT_EQ(animal->name(), c.templateName);
        EXPECT_EQ(pointOf(animal), expected[static_cast<std::size_t>(n)]) << "animal " << n;
        EXPECT_EQ(setup().isallocated[static_cast<std::size_t>(pointOf(animal))], 1);
        used.insert(pointOf(animal));
    }
    EXPECT_EQ(used.size(), static_cast<std::size_t>(c.animals));
    // Organ lists cover every animal after the last spawn.
    EXPECT_EQ(setup().AnimalBrain.size(), static_cast<std::size_t>(c.animals));
    EXPECT_EQ(setup().AnimalHeart.size(), static_cast<std::size_t>(c.animals));
    EXPECT_EQ(setup().AnimalLungs.size(), static_cast<std::size_t>(c.animals));
}

INSTANTIATE_TEST_SUITE_P(Levels, SpawnTableTest,
                         ::testing::Values(
                             // Levels 0 to 4 draw among the first four points.
                             SpawnCase{2, 10, 5, 1, 4, "Animal2"}, SpawnCase{2, 10, 5, 7, 4, "Animal2"},
                             SpawnCase{0, 6, 6, 3, 4, "Animal0"},
                             // Levels 13 and 14 copy the templates of levels 0 and 1.
                             SpawnCase{13, 12, 8, 5, 12, "Animal0"}, SpawnCase{14, 12, 5, 9, 12, "Animal1"},
                             // Level 40 spawns the scene's count, not a TargetCount entry.
                             SpawnCase{40, 12, 7, 11, 12, "Animal40"},
                             SpawnCase{7, 12, 12, 2, 12, "Animal7"}));

struct TakenCase {
    int level;
    std::vector<int> taken;
    std::uint64_t seed;
    int bound;
    int expected;  // -1: follow the search from the seed's draw
};

class TakenPointsTest : public HuntTest, public ::testing::WithParamInterface<TakenCase> {};

// A draw that meets a taken point moves up to the first free one, or, with
// none above, down to the nearest free one.
TEST_P(TakenPointsTest, DrawOnATakenPointSearchesUpThenDown) {
    const TakenCase c = GetParam();
    config.spawnPoints = 10;
    config.targetCount.assign(40, 1);
    loadHunt(c.level);
    std::vector<bool> taken(10, false);
    setup().isallocated.assign(10, 0);
    for (int t : c.taken) {
        taken[static_cast<std::size_t>(t)] = true;
        setup().isallocated[static_cast<std::size_t>(t)] = 1;
    }
    const int drawn = draws(c.seed, 1, c.bound).front();
    const int expected = c.expected >= 0 ? c.expected : placements({drawn}, taken).front();
    // The fixed cases are meant to meet a taken point.
    if (c.expected >= 0) {
        ASSERT_TRUE(taken[static_cast<std::size_t>(drawn)]) << "seed " << c.seed;
    }

    platform::Random::seed(c.seed);
    setup().EnemyGenerator(0);

    ASSERT_TRUE(setup().Animals[0]);
    EXPECT_EQ(pointOf(setup().Animals[0]), expected) << "drawn " << drawn;
    EXPECT_EQ(setup().isallocated[static_cast<std::size_t>(expected)], 1);
}

INSTANTIATE_TEST_SUITE_P(Points, TakenPointsTest,
                         ::testing::Values(TakenCase{2, {0, 1, 2, 3}, 1, 4, 4},
                                           TakenCase{2, {0, 1, 2, 3, 4, 5}, 4, 4, 6},
                                           TakenCase{2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 4, 0},
                                           TakenCase{20, {5, 6, 7, 8, 9}, 0, 10, -1},
                                           TakenCase{20, {5, 6, 7, 8, 9}, 2, 10, -1},
                                           TakenCase{20, {3, 9}, 8, 10, -1}));

// More animals than points: the extra animals are not spawned, each logs one
// error line, and the kill target drops to what was spawned so that the
// level can still be won.
TEST_F(HuntTest, FullSpawnTableSkipsTheExtraAnimalsAndLowersTheKillTarget) {
    config.spawnPoints = 5;
    config.targetCount.assign(40, 8);
    config.kills.assign(41, 7);
    startHunt(6);

    EXPECT_EQ(animals().size(), 5u);
    EXPECT_FALSE(setup().Animals[5]);
    EXPECT_FALSE(setup().Animals[7]);
    for (int n = 5; n < 8; ++n) {
        EXPECT_EQ(platform::Log::count("No free spawn point for animal " + std::to_string(n) +
                                       "; it is not spawned"),
                  1u);
    }
    EXPECT_EQ(platform::Log::lines().size(), 4u);  // three errors and the briefing's line
    EXPECT_EQ(ui().killTarget(), 5);
    EXPECT_EQ(ui().ObjectiveText->text(), "Kill 5 Rhinoceros  WithIn 120 Seconds");

    for (DamageManager* a : animals()) a->ApplyDamage(100, {}, 10.0f, 0);
    seconds(3.2f);
    EXPECT_TRUE(ui().successPanel->activeSelf());
}

TEST_F(HuntTest, CreationTakesTheLevelsCountAndTimeLimit) {
    config.targetCount.assign(40, 3);
    config.targetCount[9] = 6;
    config.timeCount[9] = 95.5f;
    config.timeCount[40] = 200.0f;
    config.lastLevelCount = 2;
    loadHunt(9);
    EXPECT_EQ(setup().Total_TargetCount, 6);
    EXPECT_FLOAT_EQ(timer().time, 95.5f);
    EXPECT_EQ(animals().size(), 6u);

    loadHunt(40);
    EXPECT_EQ(setup().Total_TargetCount, 2);
    EXPECT_FLOAT_EQ(timer().time, 200.0f);
}

TEST_F(HuntTest, LevelAbove40SpawnsNothing) {
    loadHunt(41);
    EXPECT_TRUE(animals().empty());
    EXPECT_TRUE(platform::Log::contains("game play ui handeler running, current level: 41"));
}

TEST_F(HuntTest, ActiveMainPlayerPlacesAndActivatesThePlayer) {
    loadHunt(3);
    GameObject* player = engine().createObject("Player");
    player->setActive(false);
    setup().ActiveMainPlayer(player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), glm::vec3(0, 2, -50));
    EXPECT_EQ(setup().MainPlayer.get(), player);
}

}  // namespace
