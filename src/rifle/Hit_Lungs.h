#pragma once

#include "rifle/HitZone.h"

// The lungs: code 2, three times the damage, no reward.
class Hit_Lungs : public platform::ComponentOf<Hit_Lungs, HitZone> {
public:
    Hit_Lungs() {
        Suffix = 2;
        DamageMult = 3.0f;
    }
    const char* zoneName() const override { return "LUNGS"; }
};
