#include "scenes/LevelTable.h"

#include <algorithm>

namespace {

using K = AnimalKind;

// Spawned animals: the target plus half again (at least two spare), so a
// missed or fleeing animal never makes a level unwinnable.
constexpr int spawnFor(int kills) { return kills + std::max(2, kills / 2); }
// Time limit: two minutes plus eighteen seconds per kill (animals run from
// the shots that miss them and need a moment to come back).
constexpr float timeFor(int kills) { return 120.0f + 18.0f * static_cast<float>(kills); }
constexpr LevelRow level(K kind, int kills) { return {kind, kills, spawnFor(kills), timeFor(kills)}; }

constexpr std::array<LevelRow, LevelTable::kLevelCount> kRows = {{
    level(K::Brachiosaurus, 2),  // 0  "kill Two Brachs"
    level(K::Deer, 3),           // 1  "kill Three Deers "
    level(K::Triceratops, 5),    // 2  "kill five Trics "
    level(K::Fox, 5),            // 3  "kill Five Foxes "
    level(K::Hippopotamus, 7),   // 4  "kill Seven hippoptamus "
    level(K::Bear, 10),          // 5  "kill Ten Bears "
    level(K::Rhinoceros, 12),    // 6  "kill Twelve Rhinoceros "
    level(K::Deer, 10),          // 7  "kill Ten Deers "
    level(K::Triceratops, 5),    // 8  "kill Five  Trics "
    level(K::Dimetrodon, 12),    // 9  "kill Twelve Dimes  "
    level(K::Bear, 10),          // 10 "kill Ten BEARS "
    level(K::Tyrannosaur, 10),   // 11 "kill Ten Rex Attack  "
    level(K::Stag, 10),          // 12 "kill Ten STAGS "
    level(K::Brachiosaurus, 8),  // 13 "kill Eight Brachs " (level 0's template)
    level(K::Deer, 5),           // 14 "kill Five  DeerS " (level 1's template)
    level(K::Triceratops, 7),    // 15 "kill Seven  TricS "
    level(K::Deer, 10),          // 16 "kill Ten DeerS "
    level(K::Tyrannosaur, 10),   // 17 "kill Ten  Rex AttackS "
    level(K::Triceratops, 12),   // 18 "kill Twelve  TricS "
    level(K::Tyrannosaur, 12),   // 19 "kill Twelve  Rex AttackS "
    level(K::Fox, 10),           // 20 "kill Ten FOXES"
    level(K::Bear, 11),          // 21 "kill Eleven BEARS "
    level(K::Stegosaurus, 10),   // 22 "kill Ten Stegs "
    level(K::Deer, 11),          // 23 "kill Eleven Deers  "
    level(K::Tyrannosaur, 12),   // 24 "kill Twelve Rex Attack"
    level(K::Tyrannosaur, 10),   // 25 "kill Ten Rex Attacks"
    level(K::Triceratops, 10),   // 26 "kill Ten TricS"
    level(K::Deer, 10),          // 27 "kill Ten  Deers"
    level(K::Tyrannosaur, 10),   // 28 "kill Ten Rex Attacks"
    level(K::Tyrannosaur, 10),   // 29 "kill Ten Rex Attack "
    level(K::Lion, 10),          // 30 "kill Ten LIONS"
    level(K::Triceratops, 10),   // 31 "kill Ten TricS"
    level(K::Tyrannosaur, 10),   // 32 "kill Ten Rex Attacks"
    level(K::Lion, 10),          // 33 "kill Ten LIONS"
    level(K::Triceratops, 10),   // 34 "kill Ten TRIC"
    level(K::Tyrannosaur, 10),   // 35 "kill Ten Rex Attack"
    level(K::Lion, 10),          // 36 "kill Ten LIONS"
    level(K::Tyrannosaur, 10),   // 37 "kill Ten Rex AttackS"
    level(K::Triceratops, 10),   // 38 "kill Ten TRIC"
    level(K::Triceratops, 10),   // 39 "kill Ten TRIC"
    level(K::Lion, 10),          // 40 "kill Ten LIONS" (count set with the scene)
}};

static_assert(std::all_of(kRows.begin(), kRows.end(),
                          [](const LevelRow& r) { return r.targetCount <= LevelTable::kSpawnPoints; }));

}  // namespace

const std::array<LevelRow, LevelTable::kLevelCount>& LevelTable::rows() { return kRows; }

const LevelRow& LevelTable::row(int level) {
    return kRows.at(static_cast<std::size_t>(std::clamp(level, 0, kLastLevel)));
}
