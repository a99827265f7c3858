/*
 * Checks that the shared random generator repeats a sequence from its seed and keeps its results
 * within bounds. The replay test seeds before each run of draws and compares whole runs, while the
 * range test samples many times and checks every result.
 */
#include <set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"
#include "support/EngineTest.h"

using platform::Random;

namespace {

// Mixes integer, float and unit draws so that a change in how any of them uses the generator's
// state breaks the comparison. Integers below 1000 convert to float exactly, so nothing is lost.
std::vector<float> draws(std::uint64_t seed) {
    Random::seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<float>(Random::range(0, 1000)));
        out.push_back(Random::range(-5.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

// A seeded run repeats exactly, which headless replays and tests rely on.
TEST_F(EngineTest, RandomSeedReplaysTheSameSequence) {
    const std::vector<float> first = draws(42);
    EXPECT_EQ(draws(42), first);
    EXPECT_NE(draws(43), first);
}

TEST_F(EngineTest, RandomRangesKeepTheirBounds) {
    struct IntCase {
        int min;
        int max;  // exclusive
    };
    // The widest case has 41 values; with an even spread, 2000 draws practically cannot miss one.
    const IntCase cases[] = {{0, 1}, {0, 2}, {-3, 3}, {10, 14}, {0, 41}};
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << "every value comes up";
    }
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its minimum";
    // A maximum below the minimum counts as empty too and gives the first argument.
    EXPECT_EQ(Random::range(5, 2), 5);

    for (int i = 0; i < 2000; ++i) {
        const float f = Random::range(-2.5f, 7.0f);
        ASSERT_GE(f, -2.5f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(f, 7.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f);
    }
}

}  // namespace
