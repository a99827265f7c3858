#pragma once

#include "rifle/HitZone.h"

// The body: code 0, the bullet's damage, and the body-shot reward.
class Hit_Body : public platform::ComponentOf<Hit_Body, HitZone> {
public:
    Hit_Body() {
        Suffix = 0;
        DamageMult = 1.0f;
    }
    const char* zoneName() const override { return "BODY"; }

protected:
    void reward() override;
};
