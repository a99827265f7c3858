/*
 * Looks along a detector's forward axis and passes the outcome on through shared state: the
 * scene's bulletDetector for slow motion, static flags of Gun and follow for the cameras.
 */
#include "rifle/DetectorRay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "rifle/Gun.h"
#include "rifle/HitReceiver.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"

DetectorRay::Seen DetectorRay::look(const platform::Transform& from, float length) {
    platform::physics::RaycastHit hit;
    if (!platform::physics::Physics::raycast(from.position(), from.forward(), length, hit))
        return Seen::Nothing;
    // A hit without a HitReceiver, or whose object no longer resolves, counts as Other, not as
    // Nothing.
    const platform::GameObject* object = hit.object.get();
    return object && object->getComponent<HitReceiver>() ? Seen::Receiver : Seen::Other;
}

void DetectorRay::slowMotion(float timeValue, float duration) {
    if (bulletDetector* detector = bulletDetector::instance.get()) {
        if (TimeManager* t = detector->time.get()) t->DoSlowotion(timeValue, duration);
    }
}

void DetectorRay::lose(bool detach) {
    if (detach) Gun::camDetachChk = true;
    follow::followChk = false;
}
