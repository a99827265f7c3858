/*
 * Probes ahead on each kill-cam step until hitTarget latches; after that this detector neither
 * resets the slow motion nor calls lose.
 */
#include "rifle/bulletRayHit2.h"

#include "rifle/DetectorRay.h"
#include "rifle/follow.h"

void bulletRayHit2::onPhysicsStep() {
    if (!follow::followChk || hitTarget) return;
    const DetectorRay::Seen seen = DetectorRay::look(transform(), 10.0f);
    if (seen == DetectorRay::Seen::Receiver) {
        DetectorRay::slowMotion(0.05f, 400.0f);
        hitTarget = true;
    } else if (seen == DetectorRay::Seen::Other) {
        DetectorRay::lose(false);
    }
}
