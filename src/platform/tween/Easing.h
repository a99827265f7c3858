#pragma once

namespace platform::tween {

// Easing curves: progress 0..1 of a tween's duration to the fraction of the
// way covered. Every curve gives 0 at 0 and 1 at 1; OutBack overshoots on the way.
enum class Easing {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutExpo,
    OutBack,
};

float ease(Easing easing, float t);

}  // namespace platform::tween
