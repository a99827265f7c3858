#include "rifle/TimeManager.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "rifle/BulletCamera.h"

using platform::Time;

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    const float scale = timeValue > 0.0f ? timeValue : 0.0f;
    Time::setFixedDeltaTime(scale * kNormalFixedStep);
    slowMotion_ = scale < 1.0f;
    written_ = scale;
    // Under a hold the request waits: the slow motion starts when the hold lifts.
    suspended_ = held();
    if (!suspended_) Time::setTimeScale(scale);
}

void TimeManager::onFrame() {
    if (!slowMotion_) return;
    float scale = Time::timeScale();
    if (scale < kHoldBelow) {
        suspended_ = true;
        return;
    }
    if (scale != written_) {
        if (!suspended_) {
            // Someone else took over the time scale (the end of a bullet, the
            // bullet camera): the slow motion is over for this manager.
            slowMotion_ = false;
            return;
        }
        scale = written_;
    }
    suspended_ = false;
    // A zero length recovers at once (up to the ceiling) instead of dividing by zero.
    scale = slowDownLength > 0.0f ? scale + Time::unscaledDeltaTime() / slowDownLength : kCeiling;
    scale = std::clamp(scale, kHoldBelow, kCeiling);
    Time::setTimeScale(scale);
    written_ = Time::timeScale();
}

bool TimeManager::held() { return Time::timeScale() < kHoldBelow; }

bool TimeManager::mayRestore() { return !held() && !BulletCamera::ownsTime(); }

void TimeManager::restoreNormal() {
    if (!mayRestore()) return;
    Time::setTimeScale(1.0f);
    Time::setFixedDeltaTime(kNormalFixedStep);
}
