#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class ShotReportCard;

// Builds the shot report card of the hunt's display: "ShotReport" under the
// canvas, at the left edge half way down (beside the scope's ring, clear of
// the countdown, the kill count and the hit texts), hidden until a kill.
class ShotReportPanel {
public:
    static ShotReportCard* build(platform::Engine& engine, platform::GameObject& canvas);
};
