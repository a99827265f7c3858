#include "rifle/bulletRayHit.h"

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "rifle/DetectorRay.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"

void bulletRayHit::onStart() { Gun::camDetachChk = false; }

void bulletRayHit::onPhysicsStep() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        const DetectorRay::Seen seen = DetectorRay::look(transform(), 2000.0f);
        if (seen == DetectorRay::Seen::Receiver) {
            firstDetecte = true;
        } else if (seen == DetectorRay::Seen::Other) {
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
    if (runningDetect && follow::followChk) {
        const DetectorRay::Seen seen = DetectorRay::look(transform(), 5.0f);
        if (seen == DetectorRay::Seen::Receiver) {
            DetectorRay::slowMotion(0.5f, 400.0f);
            hitTarget = true;
        } else if (seen == DetectorRay::Seen::Other) {
            DetectorRay::lose(true);
        }
    }
}
