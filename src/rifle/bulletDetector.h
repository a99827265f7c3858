#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BulletCamPreset;
class TimeManager;

// Scene singleton holding the scene's bullet-camera behaviour and the time
// manager through which the kill-cam slows time.
class bulletDetector : public platform::ComponentOf<bulletDetector> {
public:
    platform::Ref<BulletCamPreset> ActionPresets;
    platform::Ref<TimeManager> time;
    static platform::Ref<bulletDetector> instance;
    bool folowChkSecond = false;

    void onStart() override;

    // Forwards to time.DoSlowotion (nothing without a time manager).
    void slowMotionNow(float timeValue, float duration);
    void TimeReset();
    void chkFunction();
    void Inetialize();

    static void resetStatics();
};
