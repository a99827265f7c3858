/*
 * Publishes the most recently started component as the scene's instance, initialises its preset
 * and relays slow-motion requests to the time manager.
 */
#include "rifle/bulletDetector.h"

#include "platform/core/StaticState.h"
#include "rifle/BulletCamPreset.h"
#include "rifle/TimeManager.h"
#include "rifle/follow.h"

platform::Ref<bulletDetector> bulletDetector::instance;

namespace {
const platform::StaticState::Registration registration(&bulletDetector::resetStatics);
}  // namespace

void bulletDetector::resetStatics() { instance = nullptr; }

void bulletDetector::onStart() {
    instance = this;
    Inetialize();
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (TimeManager* t = time.get()) t->DoSlowotion(timeValue, duration);
}

// A scale of 1 ends slow motion in DoSlowotion, so the 0.1 recovery length never comes into play.
void bulletDetector::TimeReset() { slowMotionNow(1.0f, 0.1f); }

void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }

void bulletDetector::Inetialize() {
    if (BulletCamPreset* preset = ActionPresets.get()) preset->Initialize();
}
