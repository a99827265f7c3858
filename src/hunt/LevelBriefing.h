#pragma once

#include <array>
#include <string>
#include <string_view>

// The briefing texts of every level as the player reads them: a headline and
// the middle piece of the objective line "Kill <kills><middle><time> Seconds".
// Every text is kept exactly, spaces included; a headline's number word is
// its own and is not taken from the kill table.
class LevelBriefing {
public:
    struct Row {
        std::string_view headline;
        std::string_view middle;
    };

    static constexpr int kLevelCount = 41;

    static bool covers(int level) { return level >= 0 && level < kLevelCount; }
    // level must be covered.
    static const Row& row(int level);
    static std::string objectiveLine(int level, int kills, float timeLimit);
    // Shortest decimal text that reads back as the same float, without
    // trailing zeros or exponent: 120 -> "120", 90.5 -> "90.5".
    static std::string generalDecimal(float value);

private:
    static const std::array<Row, kLevelCount> rows_;
};
