#pragma once

#include <memory>
#include <string>

#include "platform/ads/VexilAdsListeners.h"

namespace platform::ads {

// The secondary ad network's SDK: initialised with a game id, it serves ads
// by placement id, to be loaded and then shown, and a banner at the bottom
// of the screen. A placement whose id contains "Rewarded" plays a rewarded
// video (skippable, completed when watched to the end); any other a
// full-screen interstitial. Every listener call runs on the network's own
// thread. The calls below are made on the main thread.
class VexilAds {
public:
    // Three latencies later the listener hears that the SDK is ready, or
    // that it failed (an empty game id; the network's failure rate). No retry.
    static void initialize(const std::string& gameId, bool testMode,
                           std::shared_ptr<IVexilAdsInitializationListener> listener);
    static bool isInitialized();
    static void load(const std::string& placementId, std::shared_ptr<IVexilAdsLoadListener> listener);
    // Shows a loaded placement (it must be loaded again for the next show);
    // an unloaded one reports a show failure.
    static void show(const std::string& placementId, std::shared_ptr<IVexilAdsShowListener> listener);
    // Loads an ad for the banner placement and shows it at the bottom
    // centre; hideBanner takes it away.
    static void showBanner(const std::string& placementId);
    static void hideBanner();

    static void advanceTo(double seconds);
    // Stops the network and forgets initialisation, loaded placements and banner.
    static void shutdown();
};

}  // namespace platform::ads
