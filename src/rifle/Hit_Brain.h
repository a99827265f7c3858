#pragma once

#include "rifle/HitZone.h"

// The brain: code 2, three times the damage, no reward.
class Hit_Brain : public platform::ComponentOf<Hit_Brain, HitZone> {
public:
    Hit_Brain() {
        Suffix = 2;
        DamageMult = 3.0f;
    }
    const char* zoneName() const override { return "BRAIN"; }
};
