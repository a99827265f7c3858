#include "platform/ads/InterstitialAd.h"

namespace platform::ads {

// The house network serves every request alike: keywords do not target.
void InterstitialAd::load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    requestFill(
        adUnitId, [callback = std::move(callback)](AdNetworks::Fill& fill, std::weak_ptr<AdServer> server) {
            if (!callback) return;
            if (!fill.creative) return callback(nullptr, fill.error);
            callback(std::make_shared<InterstitialAd>(std::move(server), fill.response, *fill.creative),
                     std::nullopt);
        });
}

}  // namespace platform::ads
