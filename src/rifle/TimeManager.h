#pragma once

#include "platform/core/Component.h"

// Slow motion of a shot: sets the time scale and the fixed step length.
//
// How the writers of the time scale meet (the rule every rifle-side writer
// follows):
//   - A time scale below kHoldBelow (the briefing's 1e-7, the pause and
//     outcome panels' 0) is a hold set by the level flow. Nothing of the
//     rifle writes the time scale while a hold is on; only the level flow
//     lifts it.
//   - Slow motion belongs to the time manager: it is on from a DoSlowotion
//     below 1 until a DoSlowotion of 1 or more, or until someone else writes
//     the time scale. Only while it is on does the frame hook ease the time
//     scale up and clamp it to [kHoldBelow, 0.5]; outside it play runs at
//     exactly the scale others set (1 between shots).
//   - A hold met during slow motion suspends it; when the hold is lifted
//     the slow motion goes on from the scale it had.
//   - A bullet camera easing the time scale (BulletCamera::ownsTime) rules
//     it meanwhile: the rifle's restore to normal time waits until the
//     camera lets go, as it does during a hold.
class TimeManager : public platform::ComponentOf<TimeManager> {
public:
    static constexpr float kHoldBelow = 0.000001f;
    static constexpr float kCeiling = 0.5f;
    static constexpr float kNormalFixedStep = 0.02f;

    float slowDownFactor = 0.0f;
    float slowDownLength = 0.0f;

    // timeValue becomes the time scale (and slowDownFactor), duration the
    // recovery length; the fixed step length becomes timeValue x 0.02 s.
    // Under a hold the time scale is left alone and the request waits for
    // the hold to lift.
    void DoSlowotion(float timeValue, float duration);

    void onFrame() override;

    bool slowMotion() const { return slowMotion_; }

    // True while the level flow holds game time (briefing, pause, outcome).
    static bool held();
    // Whether the rifle may restore normal time now: no hold, and no bullet
    // camera easing the time scale.
    static bool mayRestore();
    // Normal time (scale 1, fixed step 0.02 s) when mayRestore. A time
    // manager in slow motion sees the write and lets go.
    static void restoreNormal();

private:
    bool slowMotion_ = false;
    bool suspended_ = false;
    float written_ = 1.0f;
};
