/*
 * Reacts to a hit with sound and decay, leaving health untouched.
 */
#include "rifle/Hit_Normal.h"

#include "platform/physics/RaycastHit.h"

void Hit_Normal::OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet) {
    AddAudio(hit.point);
    HitReceiver::OnHit(hit, bullet);
}
