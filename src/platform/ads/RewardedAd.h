#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

// A video the player may watch to the end for a reward; it counts down
// (AdNetworkSettings::rewardedSeconds) and may be skipped, which earns nothing.
class RewardedAd : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;

    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Main thread. onReward runs on the network thread when the video has
    // been watched to the end, before the closed event.
    void show(std::function<void(const Reward&)> onReward);

    Reward reward() const { return reward_; }

    RewardedAd(std::weak_ptr<AdServer> server, ResponseInfo response, AdCreative creative, Reward reward)
        : FullScreenAd(std::move(server), std::move(response), std::move(creative)),
          reward_(std::move(reward)) {}

private:
    const Reward reward_;
};

}  // namespace platform::ads
