#pragma once

#include <array>

#include "scenes/animals/AnimalKind.h"

// The hunt's per-level content: which animal each level asks for, the kill
// target, how many animals are spawned and the time limit. The kill target
// matches the number word of the level's briefing headline; every level
// spawns more animals than it asks for and leaves time for a steady player.
struct LevelRow {
    AnimalKind kind;
    int kills;
    int targetCount;
    float timeLimit;
};

class LevelTable {
public:
    static constexpr int kLevelCount = 41;
    static constexpr int kLastLevel = kLevelCount - 1;
    // Spawn points the hunt scene provides; no level spawns more.
    static constexpr int kSpawnPoints = 24;

    static const std::array<LevelRow, kLevelCount>& rows();
    static const LevelRow& row(int level);
};
