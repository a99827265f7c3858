/*
 * Keeps the level's running counts in statics and formats them for display.
 */
#include "hunt/LevelTally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/StaticState.h"

int LevelTally::shots = 0;
int LevelTally::hits = 0;
int LevelTally::coins = 0;

namespace {
const platform::StaticState::Registration registration(&LevelTally::reset);
std::uint64_t lastBullet = 0;
}  // namespace

void LevelTally::reset() {
    shots = 0;
    hits = 0;
    coins = 0;
    lastBullet = 0;
}

void LevelTally::zoneHit(std::uint64_t bullet) {
    // Only the latest key is remembered, so the zones of one bullet must be reported in a row:
    // keys 7, 7, 8 count two hits.
    if (bullet == lastBullet) return;
    lastBullet = bullet;
    ++hits;
}

std::string LevelTally::resultLine(int kills, int killTarget, float secondsLeft) {
    // NaN and infinity become 0, and the upper bound keeps the cast to int in range. 65.9 seconds
    // left reads 1:05.
    const float left = std::isfinite(secondsLeft) ? std::clamp(secondsLeft, 0.0f, 1.0e6f) : 0.0f;
    const int whole = static_cast<int>(std::floor(left));
    char line[160];
    std::snprintf(line, sizeof line, "KILLS %d/%d   SHOTS %d   HITS %d\nCOINS EARNED $%d   TIME LEFT %d:%02d",
                  kills, killTarget, shots, hits, coins, whole / 60, whole % 60);
    return line;
}
