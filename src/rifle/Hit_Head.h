#pragma once

#include "rifle/HitZone.h"

// The head: code 2, three times the damage, and the head-shot reward.
class Hit_Head : public platform::ComponentOf<Hit_Head, HitZone> {
public:
    Hit_Head() {
        Suffix = 2;
        DamageMult = 3.0f;
    }
    const char* zoneName() const override { return "HEAD"; }

protected:
    void reward() override;
};
