#pragma once

#include <vector>

#include "rifle/RifleModel.h"
#include "scenes/animals/AnimalKind.h"

// How hard a shot hits against how much an animal takes, in one table: the
// damage of one bullet of each rifle of the armoury (before the hit zone's
// multiplier: 3 for the head, brain, heart and lungs, 1 for the body) and
// the hit points of each kind of animal.
//
// A head or vital hit from the starter rifle kills a deer, fox or stag; the
// large kinds take two or three such hits, or a better rifle; every rifle
// hits harder than the one before it.
class HuntBalance {
public:
    static constexpr int kRifleCount = 6;

    // Rifle number 0 (the starter) to 5; others are clamped into that range.
    static int rifleDamage(int rifle);
    static int hitPoints(AnimalKind kind);
    // The armoury's rifles (defaultRifles) with their damage from the table.
    static std::vector<RifleTraits> rifles();
};
