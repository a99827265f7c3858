#pragma once

#include "rifle/HitZone.h"

// The heart: code 2, three times the damage, no reward.
class Hit_Heart : public platform::ComponentOf<Hit_Heart, HitZone> {
public:
    Hit_Heart() {
        Suffix = 2;
        DamageMult = 3.0f;
    }
    const char* zoneName() const override { return "HEART"; }
};
