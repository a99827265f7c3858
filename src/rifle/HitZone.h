#pragma once

#include "platform/core/Ref.h"
#include "rifle/HitReceiver.h"

class DamageManager;

// A damaging hit zone: turns the bullet's damage into the zone's
// (DamageMult x Damage, truncated toward zero) and hands it, the push of
// the shot, the shot distance and the zone code (Suffix) to the animal's
// health. The zone's reward, if any, comes first, so a killing head shot
// shows its reward before the kill is counted. The hit that kills is
// reported to the scene's shot report card, when it has one.
class HitZone : public platform::ComponentOf<HitZone, HitReceiver> {
public:
    int Suffix = 2;
    float DamageMult = 3.0f;
    platform::Ref<DamageManager> damageManage;

    void OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet) override;
    // damageManage, when not set, becomes the health of RootObject.
    void onStart() override;

    static int damageFor(float damageMult, int damage) {
        return static_cast<int>(damageMult * static_cast<float>(damage));
    }
    // The zone as the shot report names it ("HEAD", "BODY", ...).
    virtual const char* zoneName() const { return "ZONE"; }

protected:
    virtual void reward() {}
};
