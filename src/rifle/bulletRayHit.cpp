/*
 * Looks ahead on each physics step while follow::followChk is set, in three stages that stay
 * reached: a long line, then 30 units, then 5, where slow motion starts. Separately, a timer gives
 * up once no receiver has been ahead for kClearFor.
 */
#include "rifle/bulletRayHit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "rifle/DetectorRay.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"

void bulletRayHit::onStart() { Gun::camDetachChk = false; }

void bulletRayHit::onPhysicsStep() {
    if (!follow::followChk) return;
    const DetectorRay::Seen ahead = DetectorRay::look(transform(), kClearLineLength);
    // Only the first sighting is judged here; later obstacles on the long line merely let the
    // timer run.
    if (!firstDetecte) {
        if (ahead == DetectorRay::Seen::Receiver) {
            firstDetecte = true;
        } else if (ahead == DetectorRay::Seen::Other) {
            follow::followChk = false;
        }
    }
    if (firstDetecte && follow::followChk) {
        const DetectorRay::Seen seen = DetectorRay::look(transform(), 30.0f);
        if (seen == DetectorRay::Seen::Receiver) {
            runningDetect = true;
        } else if (seen == DetectorRay::Seen::Other) {
            DetectorRay::lose(true);
        }
    }
    // Not an else branch, so a receiver already within 5 units can pass several stages in one
    // step.
    if (runningDetect && follow::followChk) {
        const DetectorRay::Seen seen = DetectorRay::look(transform(), 5.0f);
        if (seen == DetectorRay::Seen::Receiver) {
            DetectorRay::slowMotion(0.5f, 400.0f);
            hitTarget = true;
        } else if (seen == DetectorRay::Seen::Other) {
            DetectorRay::lose(true);
        }
    }
    // Counted once a frame, by the frame's real step: a frame may run many
    // physics steps (the fixed step shrinks in slow motion) or none.
    if (ahead == DetectorRay::Seen::Receiver) {
        // Any sighting restarts the count, so only an unbroken gap adds up.
        clearFor_ = 0.0;
    } else if (platform::Time::frameCount() != clearCounted_) {
        clearCounted_ = platform::Time::frameCount();
        clearFor_ += platform::Time::unscaledDeltaTime();
        if (clearFor_ >= kClearFor && follow::followChk) DetectorRay::lose(false);
    }
}
