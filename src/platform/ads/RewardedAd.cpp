#include "platform/ads/RewardedAd.h"

namespace platform::ads {
namespace {
// What the house network grants for a watched video; the type reads as a
// sentence once the amount is put in for {0}.
const Reward kHouseReward{"Rewarded with {0} coins", 10.0};
}  // namespace

void RewardedAd::load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    requestFill(adUnitId, [callback = std::move(callback)](AdNetworks::Fill& fill,
                                                           std::weak_ptr<AdServer> server) {
        if (!callback) return;
        if (!fill.creative) return callback(nullptr, fill.error);
        callback(std::make_shared<RewardedAd>(std::move(server), fill.response, *fill.creative, kHouseReward),
                 std::nullopt);
    });
}

void RewardedAd::show(std::function<void(const Reward&)> onReward) {
    const Reward reward = reward_;
    present(true, [onReward = std::move(onReward), reward] {
        if (onReward) onReward(reward);
    });
}

}  // namespace platform::ads
