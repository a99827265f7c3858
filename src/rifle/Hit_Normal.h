#pragma once

#include "rifle/HitReceiver.h"

// A zone that deals no damage: only the hit sound and the decay effect.
class Hit_Normal : public platform::ComponentOf<Hit_Normal, HitReceiver> {
public:
    void OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet) override;
};
