/*
 * Checks the static counters of a level and the result text built from them. The state outlives a
 * test, so each case resets it before setting or counting anything.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hunt/LevelTally.h"

namespace {

TEST(LevelTally, TheResultLineReadsKillsShotsHitsCoinsAndTimeLeft) {
    struct Case {
        int kills, target, shots, hits, coins;
        float left;
        const char* line;
    };
    // The time left drops its fraction: 65.4 gives 1:05 and 9.99 gives 0:09, not 0:10. A negative
    // rest shows as 0:00.
    const std::vector<Case> cases = {
        {2, 3, 14, 6, 250, 65.4f, "KILLS 2/3   SHOTS 14   HITS 6\nCOINS EARNED $250   TIME LEFT 1:05"},
        {10, 10, 31, 12, 1300, 125.9f,
         "KILLS 10/10   SHOTS 31   HITS 12\nCOINS EARNED $1300   TIME LEFT 2:05"},
        {0, 2, 0, 0, 0, -0.4f, "KILLS 0/2   SHOTS 0   HITS 0\nCOINS EARNED $0   TIME LEFT 0:00"},
        {1, 5, 3, 1, 50, 9.99f, "KILLS 1/5   SHOTS 3   HITS 1\nCOINS EARNED $50   TIME LEFT 0:09"},
    };
    for (const Case& c : cases) {
        LevelTally::reset();
        LevelTally::shots = c.shots;
        LevelTally::hits = c.hits;
        LevelTally::coins = c.coins;
        EXPECT_EQ(LevelTally::resultLine(c.kills, c.target, c.left), c.line);
    }
}

TEST(LevelTally, ABulletThroughSeveralZonesIsOneHit) {
    LevelTally::reset();
    // A hit counts when the bullet differs from the one before it. The runs 7 7 7, 9 9 and 7
    // therefore make three hits, although there are two distinct numbers.
    for (std::uint64_t bullet : {7u, 7u, 7u, 9u, 9u, 7u}) LevelTally::zoneHit(bullet);
    EXPECT_EQ(LevelTally::hits, 3);
    LevelTally::reset();
    EXPECT_EQ(LevelTally::hits, 0);
    LevelTally::zoneHit(9u);
    EXPECT_EQ(LevelTally::hits, 1) << "a new level counts its first hit whatever bullet came last";
}

}  // namespace
