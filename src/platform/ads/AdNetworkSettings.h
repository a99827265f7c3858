#pragma once

#include <cstdint>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdServer.h"

namespace platform::ads {

// How the local ad networks behave. The clock and the seed are taken when a
// network's server starts (its SDK's first call); the rest at every request.
struct AdNetworkSettings {
    AdServer::Clock clock = AdServer::Clock::Wall;
    std::uint64_t seed = 1;
    // Seconds from a request (a load, the primary initialisation) to its
    // answer; the secondary network takes three to initialise.
    double latencySeconds = 0.6;
    // Share of loads that get an ad; the others fail with "no fill".
    double fillRate = 1.0;
    // Share of loads that fail with a network error before any fill.
    double errorRate = 0.0;
    // Share of secondary-network initialisations that fail.
    double initFailureRate = 0.0;
    // Seconds before an interstitial offers its close control.
    double closeDelaySeconds = 3.0;
    // Length of a rewarded video, in seconds.
    double rewardedSeconds = 6.0;
    // What the networks advertise; a single generic ad when empty.
    std::vector<AdCreative> inventory;
};

}  // namespace platform::ads
