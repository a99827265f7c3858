#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ResponseInfo.h"

namespace platform::ads {

class AdServer;

// A loaded full-screen ad of the primary network (interstitial or
// rewarded). It can be shown once; its six events are raised on the
// network's thread: paid, impression, click, opened, closed, failed to
// open. A destroyed ad raises nothing more.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not shown yet, not destroyed.
    bool canShowAd() const;
    void destroy();
    bool destroyed() const;
    ResponseInfo getResponseInfo() const { return response_; }

    AdEvent<AdValue> onAdPaid;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;
    AdEvent<AdError> onAdFullScreenContentFailed;

protected:
    FullScreenAd(std::weak_ptr<AdServer> server, ResponseInfo response, AdCreative creative);
    // Main thread. Covers the screen with the ad, or raises the failed event
    // (already shown, destroyed, another ad on screen, no screen). A
    // rewarded ad calls onReward on the network thread when watched to the end.
    void present(bool rewarded, const std::function<void()>& onReward);
    // Asks the primary network for an ad of adUnitId; answer runs on the
    // network thread one latency later, with the server for the new ad.
    static void requestFill(const std::string& adUnitId,
                            std::function<void(AdNetworks::Fill&, std::weak_ptr<AdServer>)> answer);

private:
    // Runs raise on the network thread after delaySeconds unless the ad has
    // been destroyed by then.
    void raiseLater(double delaySeconds, std::function<void(FullScreenAd&, AdServer&)> raise);
    void failToOpen(int code, const char* message);

    std::weak_ptr<AdServer> server_;
    const ResponseInfo response_;
    const AdCreative creative_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace platform::ads
