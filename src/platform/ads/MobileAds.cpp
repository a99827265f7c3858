#include "platform/ads/MobileAds.h"

#include <atomic>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdServer.h"

namespace platform::ads {
namespace {

// The server is made, used and stopped on the main thread; work on the
// network thread reaches it only through what it was handed.
struct State {
    std::shared_ptr<AdServer> server;
    std::atomic<bool> initialized{false};
};

State& state() {
    static State s;
    return s;
}

}  // namespace

std::shared_ptr<AdServer> MobileAds::server() {
    State& s = state();
    if (!s.server) {
        const AdNetworkSettings settings = AdNetworks::settings();
        s.server = std::make_shared<AdServer>(settings.clock, settings.seed);
        AdScreen::ensure();  // it draws the ads and drives a driven clock
    }
    return s.server;
}

void MobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    server()->post(AdNetworks::settings().latencySeconds, [onComplete = std::move(onComplete)] {
        state().initialized = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool MobileAds::isInitialized() { return state().initialized; }

void MobileAds::advanceTo(double seconds) {
    if (State& s = state(); s.server) s.server->advanceTo(seconds);
}

void MobileAds::shutdown() {
    State& s = state();
    s.server.reset();
    s.initialized = false;
}

}  // namespace platform::ads
