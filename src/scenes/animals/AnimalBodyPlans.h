#pragma once

#include "scenes/animals/AnimalBodyPlan.h"
#include "scenes/animals/AnimalKind.h"

// The look of every animal kind: proportions, palette and its own shapes.
class AnimalBodyPlans {
public:
    static AnimalBodyPlan of(AnimalKind kind);
};
