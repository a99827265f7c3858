/*
 * Loads ads into an anchored strip and reports their progress through events. loadAd posts answer
 * to the ad server, which runs it on the network thread after the configured latency; answer fills
 * the surface shared with the screen, then posts the impression and paid events. The surface's
 * retired flag doubles as the view's destroyed state, and each posted step tests it again when it
 * runs.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdServer.h"
#include "platform/ads/BannerSurface.h"
#include "platform/ads/MobileAds.h"

namespace platform::ads {
namespace {
constexpr double kImpressionAfter = 0.1;
constexpr double kPaidAfter = 0.15;
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      server_(MobileAds::server()),
      surface_(std::make_shared<BannerSurface>(position, size)) {}

BannerView::~BannerView() { surface_->retire(); }

bool BannerView::destroyed() const { return surface_->retired(); }

void BannerView::destroy() { surface_->retire(); }

void BannerView::show() { surface_->setHidden(false); }

void BannerView::hide() { surface_->setHidden(true); }

ResponseInfo BannerView::getResponseInfo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return response_;
}

// The house network serves every request alike: keywords do not target.
void BannerView::loadAd(const AdRequest& /*request*/) {
    const std::shared_ptr<AdServer> server = server_.lock();
    if (!server || destroyed()) return;
    if (!registered_) {
        // Done at the first load because weak_from_this finds no owner yet inside the constructor.
        // The handler captures weakly: the view owns the surface, so a strong capture would keep
        // both alive.
        registered_ = true;
        // A tap on the strip is a click, reported like every other event.
        surface_->onClick = [weak = weak_from_this()] {
            const std::shared_ptr<BannerView> view = weak.lock();
            const std::shared_ptr<AdServer> network = view ? view->server_.lock() : nullptr;
            if (!network) return;
            network->post(0.0, [view] {
                if (!view->destroyed()) view->onAdClicked.raise();
            });
        };
        AdNetworks::addBanner(surface_);
    }
    // The raw pointer stays valid inside the job, since the server's destructor joins the thread
    // that runs it.
    AdServer* network = server.get();
    server->post(AdNetworks::settings().latencySeconds,
                 [self = shared_from_this(), network] { self->answer(*network); });
}

void BannerView::answer(AdServer& network) {
    if (destroyed()) return;
    AdNetworks::Fill fill = AdNetworks::decideFill(network, adUnitId_);
    if (!fill.creative) {
        onBannerAdLoadFailed.raise(fill.error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        response_ = fill.response;
    }
    // A failed load has returned by now, leaving the previous creative and response in place. Both
    // are replaced before the loaded event, so its handlers see the new ad.
    surface_->fill(*fill.creative);
    onBannerAdLoaded.raise();
    const std::shared_ptr<BannerView> self = shared_from_this();
    network.post(kImpressionAfter, [self] {
        if (!self->destroyed()) self->onAdImpressionRecorded.raise();
    });
    AdServer* server = &network;
    network.post(kPaidAfter, [self, server] {
        if (self->destroyed()) return;
        AdValue value;
        value.valueMicros = AdNetworks::paidMicros(*server);
        self->onAdPaid.raise(value);
    });
}

}  // namespace platform::ads
