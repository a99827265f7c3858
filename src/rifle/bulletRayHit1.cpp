/*
 * On each physics step of a kill-cam it probes 40 units ahead and acts on what DetectorRay::look
 * reports; a result that is neither Receiver nor Other changes nothing.
 */
#include "rifle/bulletRayHit1.h"

#include "platform/core/StaticState.h"
#include "rifle/DetectorRay.h"
#include "rifle/follow.h"

platform::Ref<bulletRayHit1> bulletRayHit1::instance;

namespace {
const platform::StaticState::Registration registration(&bulletRayHit1::resetStatics);
}  // namespace

void bulletRayHit1::resetStatics() { instance = nullptr; }

void bulletRayHit1::onStart() { instance = this; }

void bulletRayHit1::onPhysicsStep() {
    if (!follow::followChk) return;
    const DetectorRay::Seen seen = DetectorRay::look(transform(), 40.0f);
    if (seen == DetectorRay::Seen::Receiver) {
        // No latch here, so the slow motion is set again on each step that sees a receiver.
        DetectorRay::slowMotion(0.01f, 400.0f);
        runningDetect = true;
    } else if (seen == DetectorRay::Seen::Other) {
        DetectorRay::lose(false);
    }
}
