#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ResponseInfo.h"

namespace platform::ads {

class AdServer;
class BannerSurface;

// A banner of the primary network at an anchored position. A loaded view is
// on screen until hidden or destroyed; every load replaces its ad. Its seven
// events are raised on the network's thread. Make it with make_shared: loads
// keep the view alive until they answer.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Takes the banner off the screen for good; later loads do nothing.
    void destroy();
    bool destroyed() const;
    // Of the last ad loaded; empty before the first.
    ResponseInfo getResponseInfo() const;
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    const std::string& adUnitId() const { return adUnitId_; }

    AdEvent<> onBannerAdLoaded;
    AdEvent<LoadAdError> onBannerAdLoadFailed;
    AdEvent<AdValue> onAdPaid;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;

private:
    void answer(AdServer& network);

    const std::string adUnitId_;
    const AdSize size_;
    const AdPosition position_;
    std::weak_ptr<AdServer> server_;
    std::shared_ptr<BannerSurface> surface_;
    bool registered_ = false;  // with the screen, at the first load
    mutable std::mutex mutex_;
    ResponseInfo response_;
};

}  // namespace platform::ads
