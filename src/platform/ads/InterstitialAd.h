#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

// A full-screen ad shown between levels; its close control appears after a
// few seconds (AdNetworkSettings::closeDelaySeconds).
class InterstitialAd : public FullScreenAd {
public:
    // Exactly one of ad and error is set.
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;

    // Asks the network for an ad of adUnitId; callback runs on the network
    // thread one latency later.
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Main thread.
    void show() { present(false, {}); }

    InterstitialAd(std::weak_ptr<AdServer> server, ResponseInfo response, AdCreative creative)
        : FullScreenAd(std::move(server), std::move(response), std::move(creative)) {}
};

}  // namespace platform::ads
