#pragma once

#include <vector>

#include "platform/ads/AdCreative.h"

namespace platform {
class Engine;
}

// The game's long-lived services: the ad orchestration (AdmobAds) and the
// analytics events (GameAnalyticsManager), each on an object of its own
// that survives every scene load. Built once, before the first scene.
class GameServices {
public:
    // Without ads no ad component exists, so no ad is ever requested.
    static void build(platform::Engine& engine, bool ads);
    // What the local ad networks advertise: the game's own rifles and levels.
    static std::vector<platform::ads::AdCreative> houseAds();
};
