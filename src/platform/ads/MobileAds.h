#pragma once

#include <functional>
#include <memory>

namespace platform::ads {

class AdServer;

// The primary ad network's SDK: start-up, and the server its ads talk to.
// Interstitials, rewarded ads and banners: InterstitialAd, RewardedAd,
// BannerView. Like the real thing it answers on its own thread: every load
// callback and every ad event runs on the network's thread, never the
// game's, unless the game hands it over itself.
//
// Calls from the game (initialise, load, show, destroy, banners) are made on
// the main thread.
class MobileAds {
public:
    // The network's published test units: they always serve test ads.
    static constexpr const char* kTestBannerUnit = "test-unit/banner";
    static constexpr const char* kTestInterstitialUnit = "test-unit/interstitial";
    static constexpr const char* kTestRewardedUnit = "test-unit/rewarded";

    struct InitializationStatus {
        bool ready = true;
    };
    // onComplete runs on the network thread one latency later. Loads work
    // before that too.
    static void initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool isInitialized();

    // The network's server, started with the current settings at first use.
    static std::shared_ptr<AdServer> server();
    // A driven clock moves to seconds (AdServer::advanceTo); AdNetworks calls these.
    static void advanceTo(double seconds);
    // Stops the server and forgets the initialisation.
    static void shutdown();
};

}  // namespace platform::ads
