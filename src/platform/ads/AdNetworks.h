#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdNetworkSettings.h"

namespace platform::ads {

class AdServer;
class BannerSurface;

// What the two SDK stand-ins share: their settings, the fill decision of a
// load, the banner surfaces on screen, and the shutdown of both networks.
class AdNetworks {
public:
    // Call before the SDKs start (the app at start-up, a test in its set-up).
    static void configure(AdNetworkSettings settings);
    static AdNetworkSettings settings();

    // The answer of a load: an ad's creative and response, or an error.
    struct Fill {
        std::optional<AdCreative> creative;
        ResponseInfo response;
        LoadAdError error;  // when there is no creative
    };
    // Decided on the network's thread with its own random draws.
    static Fill decideFill(AdServer& server, const std::string& adUnitId);
    // A paid value for one impression, in micros.
    static std::int64_t paidMicros(AdServer& server);

    // Banner surfaces the screen draws; held weakly, gone with their owner.
    static void addBanner(const std::shared_ptr<BannerSurface>& surface);
    static std::vector<std::shared_ptr<BannerSurface>> banners();

    // Driven clocks of both networks move to seconds (see AdServer).
    static void advanceTo(double seconds);
    // Stops both networks (their threads end, unanswered requests are
    // dropped) and forgets what the SDKs knew; the settings are kept.
    static void shutdown();
    // shutdown(), and the default settings again.
    static void resetStatics();
};

}  // namespace platform::ads
