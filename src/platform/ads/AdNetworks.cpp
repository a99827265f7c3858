/*
 * Keeps the state both ad networks share and decides the outcome of each load. The settings, the
 * banner list and the response counter sit behind one mutex, because network threads and the game
 * both reach them. Callers get copies or shared pointers, so they work on the results without
 * holding the lock.
 */
#include "platform/ads/AdNetworks.h"

#include <algorithm>
#include <mutex>

#include "platform/ads/AdServer.h"
#include "platform/ads/BannerSurface.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/StaticState.h"

namespace platform::ads {
namespace {

struct Shared {
    std::mutex mutex;
    AdNetworkSettings settings;
    std::vector<std::weak_ptr<BannerSurface>> banners;
    std::uint64_t responses = 0;
};

// Made on first use, so it is ready whichever static initialiser asks first.
Shared& shared() {
    static Shared s;
    return s;
}

const StaticState::Registration registration(&AdNetworks::resetStatics);

}  // namespace

void AdNetworks::configure(AdNetworkSettings settings) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settings = std::move(settings);
}

AdNetworkSettings AdNetworks::settings() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings;
}

AdNetworks::Fill AdNetworks::decideFill(AdServer& server, const std::string& adUnitId) {
    // One copy serves the whole decision, so a configure call in between cannot mix old and new
    // rates.
    const AdNetworkSettings now = settings();
    Fill fill;
    std::uint64_t number = 0;
    {
        Shared& s = shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Failed loads take a number too, so the ids count requests, not ads.
        number = ++s.responses;
    }
    fill.response = {"R-" + std::to_string(number), adUnitId, "house"};
    fill.error.responseInfo = fill.response;
    if (adUnitId.empty()) {
        fill.error.code = AdErrorCode::InvalidRequest;
        fill.error.message = "Invalid request: the ad unit id is empty.";
        return fill;
    }
    // The fill rate applies only to loads that get past this test: an error rate of 0.1 and a fill
    // rate of 0.5 give 10% errors, 45% no fill and 45% ads.
    if (server.draw() < now.errorRate) {
        fill.error.code = AdErrorCode::NetworkError;
        fill.error.message = "Network error: the request did not reach the ad server.";
        return fill;
    }
    if (server.draw() >= now.fillRate) {
        fill.error.code = AdErrorCode::NoFill;
        fill.error.message = "No fill: no ad to show for this request.";
        return fill;
    }
    // Drawn even when the inventory is empty, so its contents do not shift the random sequence of
    // later requests.
    const double pick = server.draw();
    if (now.inventory.empty()) {
        fill.creative = AdCreative{};
    } else {
        // With three ads a pick of 0.5 gives 1.5, cut to index 1; the min keeps a pick of 1 on the
        // last ad.
        const auto index =
            std::min(static_cast<std::size_t>(pick * static_cast<double>(now.inventory.size())),
                     now.inventory.size() - 1);
        fill.creative = now.inventory[index];
    }
    return fill;
}

std::int64_t AdNetworks::paidMicros(AdServer& server) {
    // Between 0.001 and 0.02 of the currency unit per impression.
    return 1000 + static_cast<std::int64_t>(server.draw() * 19000.0);
}

void AdNetworks::addBanner(const std::shared_ptr<BannerSurface>& surface) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Expired entries are cleared only when a banner is added; banners() merely skips them.
    std::erase_if(s.banners, [](const std::weak_ptr<BannerSurface>& w) { return w.expired(); });
    s.banners.push_back(surface);
}

std::vector<std::shared_ptr<BannerSurface>> AdNetworks::banners() {
    Shared& s = shared();
    std::vector<std::shared_ptr<BannerSurface>> out;
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& w : s.banners) {
        if (auto surface = w.lock(); surface && !surface->retired()) out.push_back(std::move(surface));
    }
    return out;
}

void AdNetworks::advanceTo(double seconds) {
    MobileAds::advanceTo(seconds);
    VexilAds::advanceTo(seconds);
}

void AdNetworks::shutdown() {
    // The networks stop before the lock is taken: their threads may be in decideFill, which needs
    // the same mutex, and waiting for them while holding it would deadlock.
    MobileAds::shutdown();
    VexilAds::shutdown();
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.banners.clear();
    s.responses = 0;
}

void AdNetworks::resetStatics() {
    // Stopped first, so no request still running sees the settings change to the defaults.
    shutdown();
    configure({});
}

}  // namespace platform::ads
