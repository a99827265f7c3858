#pragma once

#include <cstdint>
#include <string>

// What the player did in the level being played, for the outcome panels:
// shots fired (one per pull of the trigger that fired, whatever the bullets
// per shot), bullets that struck an animal's zone (once per bullet, however
// many of its zones the bullet passed through) and the coins the hits paid.
// Cleared when a hunt scene opens.
class LevelTally {
public:
    static int shots;
    static int hits;
    static int coins;

    static void reset();
    // A zone struck by the bullet with this handle key.
    static void zoneHit(std::uint64_t bullet);

    // "KILLS 2/3   SHOTS 14   HITS 6" and, on a second line,
    // "COINS EARNED $250   TIME LEFT 1:05" (seconds left rounded down,
    // never below 0:00).
    static std::string resultLine(int kills, int killTarget, float secondsLeft);
};
