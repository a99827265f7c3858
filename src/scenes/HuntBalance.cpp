/*
 * Looks up bullet damage and hit points in a table fixed at compile time, and lays that damage
 * over the rifles from defaultRifles. Static asserts stop the build if the rows leave the order
 * the lookups rely on.
 */
#include "scenes/HuntBalance.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

struct KindRow {
    AnimalKind kind;
    int hitPoints;
};

struct Table {
    // Rifles 0 to 5: Hunter, Ranger, Tracker, Marksman, Predator, Vantage.
    std::array<int, HuntBalance::kRifleCount> rifleDamage;
    // In AnimalKind order. The comment gives the head or vital hits that
    // kill, with rifles 0 to 5.
    std::array<KindRow, kAllAnimalKinds.size()> kinds;
};

// For example, a head hit from rifle 0 does 40 x 3 = 120, so the 360 points of a Brachiosaurus
// take three; rifle 5 does 120 x 3 = 360 and needs one.
constexpr Table kTable{
    {40, 50, 60, 75, 90, 120},
    {{
        {AnimalKind::Brachiosaurus, 360},  // 3 3 2 2 2 1
        {AnimalKind::Deer, 100},           // 1 1 1 1 1 1
        {AnimalKind::Triceratops, 300},    // 3 2 2 2 2 1
        {AnimalKind::Fox, 60},             // 1 1 1 1 1 1
        {AnimalKind::Hippopotamus, 260},   // 3 2 2 2 1 1
        {AnimalKind::Bear, 160},           // 2 2 1 1 1 1
        {AnimalKind::Rhinoceros, 280},     // 3 2 2 2 2 1
        {AnimalKind::Dimetrodon, 140},     // 2 1 1 1 1 1
        {AnimalKind::Tyrannosaur, 340},    // 3 3 2 2 2 1
        {AnimalKind::Stag, 110},           // 1 1 1 1 1 1
        {AnimalKind::Stegosaurus, 320},    // 3 3 2 2 2 1
        {AnimalKind::Lion, 150},           // 2 1 1 1 1 1
    }},
};

// hitPoints uses the kind's value as the row index, so a row out of place would give one animal
// another's points.
constexpr bool inKindOrder() {
    for (std::size_t i = 0; i < kTable.kinds.size(); ++i) {
        if (kTable.kinds[i].kind != kAllAnimalKinds[i]) return false;
    }
    return true;
}
static_assert(inKindOrder());
static_assert(std::is_sorted(kTable.rifleDamage.begin(), kTable.rifleDamage.end()));

}  // namespace

int HuntBalance::rifleDamage(int rifle) {
    return kTable.rifleDamage[static_cast<std::size_t>(std::clamp(rifle, 0, kRifleCount - 1))];
}

int HuntBalance::hitPoints(AnimalKind kind) { return kTable.kinds[static_cast<std::size_t>(kind)].hitPoints; }

std::vector<RifleTraits> HuntBalance::rifles() {
    std::vector<RifleTraits> out = defaultRifles();
    // Replaces whatever damage defaultRifles set, matching rifles by position.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].damage = rifleDamage(static_cast<int>(i));
    return out;
}
