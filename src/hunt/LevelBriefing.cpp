/*
 * Holds the briefing texts in one table indexed by level and joins a row's middle piece with the
 * kill target and the time limit. Numbers are formatted without the locale, so the line reads the
 * same on every device.
 */
#include "hunt/LevelBriefing.h"

#include <charconv>
#include <system_error>

// The position in the list is the level index, starting at 0. A forgotten row would still compile
// and leave an empty one at the end, with all later texts shifted by one level.
const std::array<LevelBriefing::Row, LevelBriefing::kLevelCount> LevelBriefing::rows_ = {{
    {"kill Two Brachs", " Brachs WithIn "},
    {"kill Three Deers ", " Deers  WithIn "},
    {"kill five Trics ", " Trics  WithIn "},
    {"kill Five Foxes ", " Foxes  WithIn "},
    {"kill Seven hippoptamus ", " hippoptamus   With In "},
    {"kill Ten Bears ", " Bears  WithIn "},
    {"kill Twelve Rhinoceros ", " Rhinoceros  WithIn "},
    {"kill Ten Deers ", " Deers  WithIn "},
    {"kill Five  Trics ", " Trics  WithIn "},
    {"kill Twelve Dimes  ", " Dimes  WithIn "},
    {"kill Ten BEARS ", " BEARS  WithIn "},
    {"kill Ten Rex Attack  ", " Rex Attack   WithIn "},
    {"kill Ten STAGS ", "  STAGS  WithIn "},
    {"kill Eight Brachs ", "  Brachs  WithIn "},
    {"kill Five  DeerS ", "  DeerS  WithIn "},
    {"kill Seven  TricS ", " Trics  WithIn "},
    {"kill Ten DeerS ", " DeerS  WithIn "},
    {"kill Ten  Rex AttackS ", "  Rex AttackS  WithIn "},
    {"kill Twelve  TricS ", "  TricS  WithIn "},
    {"kill Twelve  Rex AttackS ", "  Rex AttackS  WithIn "},
    {"kill Ten FOXES", " FOXS  WithIn "},
    {"kill Eleven BEARS ", " BEARS  WithIn "},
    {"kill Ten Stegs ", " Stegs  WithIn "},
    {"kill Eleven Deers  ", " Deers  WithIn "},
    {"kill Twelve Rex Attack", " Rex Attack  WithIn "},
    {"kill Ten Rex Attacks", " Rex Attacks  WithIn "},
    {"kill Ten TricS", " TricS  WithIn "},
    {"kill Ten  Deers", "  Deers  WithIn "},
    {"kill Ten Rex Attacks", " Rex Attacks  WithIn "},
    {"kill Ten Rex Attack ", " Rex Attack  WithIn "},
    {"kill Ten LIONS", " LIONS WithIn "},
    {"kill Ten TricS", " TricS WithIn "},
    {"kill Ten Rex Attacks", " Rex Attacks WithIn "},
    {"kill Ten LIONS", " LIONS WithIn "},
    {"kill Ten TRIC", " Tric WithIn "},
    {"kill Ten Rex Attack", " Rex Attack WithIn "},
    {"kill Ten LIONS", " LIONS WithIn "},
    {"kill Ten Rex AttackS", " Rex AttackS WithIn "},
    {"kill Ten TRIC", " TRIC WithIn "},
    {"kill Ten TRIC", " TRIC WithIn "},
    {"kill Ten LIONS", " LIONS WithIn "},
}};

// An uncovered level throws std::out_of_range; a negative one does too, as the cast makes it a
// huge index.
const LevelBriefing::Row& LevelBriefing::row(int level) { return rows_.at(static_cast<std::size_t>(level)); }

std::string LevelBriefing::generalDecimal(float value) {
    char buffer[64];
    // Without a precision argument to_chars picks the shortest exact digits. The buffer is large
    // enough for every finite float in fixed form; the largest have 39 digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the end comes from the returned pointer.
    return std::string(buffer, result.ptr);
}

// The middle piece brings its own spaces: level 0 with 2 kills and 120 gives "Kill 2 Brachs WithIn
// 120 Seconds". The level must be covered.
std::string LevelBriefing::objectiveLine(int level, int kills, float timeLimit) {
    std::string line = "Kill ";
    line += std::to_string(kills);
    line += row(level).middle;
    line += generalDecimal(timeLimit);
    line += " Seconds";
    return line;
}
