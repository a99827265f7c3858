/*
 * Requests full-screen ads, shows each at most once and reports what happens to it. requestFill
 * obtains a fill on the network thread; present, on the main thread, hands the screen the creative
 * and a set of callbacks. Those callbacks, the timed events and the failures all pass through
 * raiseLater, which moves them to the network thread.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdServer.h"
#include "platform/ads/MobileAds.h"

namespace platform::ads {
namespace {
// After a show: opened, then the impression, then its value.
constexpr double kOpenedAfter = 0.05;
constexpr double kImpressionAfter = 0.1;
constexpr double kPaidAfter = 0.15;
}  // namespace

FullScreenAd::FullScreenAd(std::weak_ptr<AdServer> server, ResponseInfo response, AdCreative creative)
    : server_(std::move(server)), response_(std::move(response)), creative_(std::move(creative)) {}

bool FullScreenAd::canShowAd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !shown_ && !destroyed_;
}

void FullScreenAd::destroy() {
    std::lock_guard<std::mutex> lock(mutex_);
    destroyed_ = true;
}

bool FullScreenAd::destroyed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return destroyed_;
}

void FullScreenAd::requestFill(const std::string& adUnitId,
                               std::function<void(AdNetworks::Fill&, std::weak_ptr<AdServer>)> answer) {
    const std::shared_ptr<AdServer> server = MobileAds::server();
    // The job waits in the server's own queue, so a shared pointer in it would make the server
    // keep itself alive. The new ad likewise gets only a weak one.
    AdServer* network = server.get();
    std::weak_ptr<AdServer> weak = server;
    server->post(AdNetworks::settings().latencySeconds,
                 [network, weak, adUnitId, answer = std::move(answer)] {
                     AdNetworks::Fill fill = AdNetworks::decideFill(*network, adUnitId);
                     answer(fill, weak);
                 });
}

void FullScreenAd::raiseLater(double delaySeconds, std::function<void(FullScreenAd&, AdServer&)> raise) {
    const std::shared_ptr<AdServer> server = server_.lock();
    if (!server) return;
    AdServer* network = server.get();
    // The job holds the ad until it has run or been dropped. Destruction is tested when it runs,
    // not when it is posted, so an ad destroyed in between stays silent.
    server->post(delaySeconds, [self = shared_from_this(), network, raise = std::move(raise)] {
        if (!self->destroyed()) raise(*self, *network);
    });
}

void FullScreenAd::failToOpen(int code, const char* message) {
    AdError error;
    error.code = code;
    error.message = message;
    raiseLater(0.0, [error](FullScreenAd& ad, AdServer&) { ad.onAdFullScreenContentFailed.raise(error); });
}

void FullScreenAd::present(bool rewarded, const std::function<void()>& onReward) {
    // Returns without a failure event, which raiseLater would drop anyway for a destroyed ad.
    if (destroyed()) return;
    if (!canShowAd()) return failToOpen(AdErrorCode::AlreadyShown, "The ad has already been shown.");
    AdScreen* screen = AdScreen::ensure();
    if (!screen) return failToOpen(AdErrorCode::InternalError, "There is no screen to show the ad on.");
    if (screen->covering())
        return failToOpen(AdErrorCode::AnotherAdShowing, "Another full-screen ad is showing.");
    {
        // Set only after the checks above, so an ad refused for want of a screen, or because
        // another is showing, can be shown later.
        std::lock_guard<std::mutex> lock(mutex_);
        shown_ = true;
    }
    const AdNetworkSettings settings = AdNetworks::settings();
    // The screen keeps the ad alive until it is closed.
    const std::shared_ptr<FullScreenAd> self = shared_from_this();
    AdScreen::FullScreen shown;
    shown.format = rewarded ? AdScreen::Format::Rewarded : AdScreen::Format::Interstitial;
    shown.creative = creative_;
    shown.seconds = rewarded ? settings.rewardedSeconds : settings.closeDelaySeconds;
    shown.onClick = [self] {
        self->raiseLater(0.0, [](FullScreenAd& ad, AdServer&) { ad.onAdClicked.raise(); });
    };
    shown.onWatched = [self, onReward] {
        if (onReward) self->raiseLater(0.0, [onReward](FullScreenAd&, AdServer&) { onReward(); });
    };
    // The ending is ignored: completed, skipped and interrupted shows raise the same closed event.
    shown.onClose = [self](AdScreen::Ending) {
        self->raiseLater(0.0, [](FullScreenAd& ad, AdServer&) { ad.onAdFullScreenContentClosed.raise(); });
    };
    screen->showFullScreen(std::move(shown));
    // The three delays count from this call, not from each other: on a driven clock at 5.0 s they
    // fall due at 5.05, 5.1 and 5.15, even if the ad has been closed by then.
    raiseLater(kOpenedAfter, [](FullScreenAd& ad, AdServer&) { ad.onAdFullScreenContentOpened.raise(); });
    raiseLater(kImpressionAfter, [](FullScreenAd& ad, AdServer&) { ad.onAdImpressionRecorded.raise(); });
    raiseLater(kPaidAfter, [](FullScreenAd& ad, AdServer& network) {
        AdValue value;
        value.valueMicros = AdNetworks::paidMicros(network);
        ad.onAdPaid.raise(value);
    });
}

}  // namespace platform::ads
