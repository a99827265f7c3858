#pragma once

#include <string>

// What the player did in the level being played, for the outcome panels:
// shots fired (one per pull of the trigger that fired, whatever the bullets
// per shot), bullet hits on animals' zones and the coins the hits paid.
// Cleared when a hunt scene opens.
class LevelTally {
public:
    static int shots;
    static int hits;
    static int coins;

    static void reset();

    // "KILLS 2/3   SHOTS 14   HITS 6" and, on a second line,
    // "COINS EARNED $250   TIME LEFT 1:05" (seconds left rounded down,
    // never below 0:00).
    static std::string resultLine(int kills, int killTarget, float secondsLeft);
};
