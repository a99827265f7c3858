/*
 * Runs a damaging hit in a fixed order: tally, reward, damage, kill report, then sound and decay
 * effect. The last two also happen when the zone has no health to damage.
 */
#include "rifle/HitZone.h"

#include "hunt/DamageManager.h"
#include "hunt/LevelTally.h"
#include "hunt/ShotReportCard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"
#include "rifle/BulletFlight.h"

void HitZone::onStart() {
    if (damageManage) return;
    if (platform::GameObject* root = RootObject.get()) damageManage = root->getComponent<DamageManager>();
}

void HitZone::OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet) {
    LevelTally::zoneHit(bullet.gameObject().handle().key());
    reward();
    const float distance = glm::distance(bullet.pointShoot, hit.point);
    if (DamageManager* health = damageManage.get()) {
        const glm::vec3 push = bullet.transform().forward() * static_cast<float>(bullet.HitForce);
        // Read before ApplyDamage, so only the hit that changes isDead is reported and later hits
        // on a dead animal are not.
        const bool wasAlive = !health->isDead;
        // The damage loses its fraction: a multiplier of 1.5 on 25 is 37.5 and arrives as 37.
        health->ApplyDamage(damageFor(DamageMult, bullet.Damage), push, distance, Suffix);
        if (wasAlive && health->isDead) {
            if (auto* card = engine().findObjectOfType<ShotReportCard>())
                card->ReportKill(zoneName(), Suffix, distance);
        }
    }
    AddAudio(hit.point);
    HitReceiver::OnHit(hit, bullet);
}
