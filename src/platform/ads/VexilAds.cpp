/*
 * Simulates an ad network behind static calls: each request is posted to an AdServer, and the
 * answer comes back later through a listener. One process-wide State links the calls: initialize
 * sets a flag that load, show and banner requests test, load stores a creative under its placement
 * id, and show takes it out and hands it to AdScreen. A caller waits for each report before the
 * next step: initialize, then load, then show. The server is made on first use, and again if a
 * call needs one after a shutdown.
 */
#include "platform/ads/VexilAds.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdServer.h"
#include "platform/ads/BannerSurface.h"

namespace platform::ads {
namespace {

// Seconds between handing an ad to the screen and reporting its start to the listener.
constexpr double kStartAfter = 0.05;
// Initialisation takes this many latencies: the network is ready well after the primary one.
constexpr double kInitLatencies = 3.0;

// The server and the banner are made, used and dropped on the main thread;
// the placements loaded are shared with the network thread.
struct State {
    std::shared_ptr<AdServer> server;
    // Atomic because the network's tasks set and test it while isInitialized, show and shutdown
    // use it without the mutex.
    std::atomic<bool> initialized{false};
    // Guards the loaded map, which load fills from a network task and show empties from the main
    // thread.
    std::mutex mutex;
    std::map<std::string, AdCreative> loaded;
    std::shared_ptr<BannerSurface> banner;
};

State& state() {
    static State s;
    return s;
}

// Creates the network on demand, so the first call of any kind starts it. The seed is one above
// the configured value, so this network does not start from the same seed as a server built with
// settings.seed itself.
std::shared_ptr<AdServer> server() {
    State& s = state();
    if (!s.server) {
        const AdNetworkSettings settings = AdNetworks::settings();
        s.server = std::make_shared<AdServer>(settings.clock, settings.seed + 1);
        AdScreen::ensure();  // it draws the ads and drives a driven clock
    }
    return s.server;
}

// The match is case-sensitive and may fall anywhere in the id: "Level_Rewarded_2" is rewarded,
// "level_rewarded_2" is an interstitial.
bool rewardedPlacement(const std::string& placementId) {
    return placementId.find("Rewarded") != std::string::npos;
}

VexilAdsShowCompletionState completion(AdScreen::Ending ending) {
    switch (ending) {
        case AdScreen::Ending::Completed: return VexilAdsShowCompletionState::Completed;
        case AdScreen::Ending::Skipped: return VexilAdsShowCompletionState::Skipped;
        // An interrupted ad was neither watched through nor skipped, so it leaves the switch and
        // is reported as Unknown.
        case AdScreen::Ending::Interrupted: break;
    }
    return VexilAdsShowCompletionState::Unknown;
}

void failShow(const std::string& placementId, const std::shared_ptr<IVexilAdsShowListener>& listener,
              VexilAdsShowError error, std::string message) {
    // Posted even though the failure is already known, so that the listener is not called from
    // inside show and hears it the same way as the other reports.
    server()->post(0.0, [placementId, listener, error, message = std::move(message)] {
        if (listener) listener->OnVexilAdsShowFailure(placementId, error, message);
    });
}

}  // namespace

std::string_view name(VexilAdsInitializationError error) {
    switch (error) {
        case VexilAdsInitializationError::Unknown: return "UNKNOWN";
        case VexilAdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case VexilAdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

std::string_view name(VexilAdsLoadError error) {
    switch (error) {
        case VexilAdsLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case VexilAdsLoadError::InternalError: return "INTERNAL_ERROR";
        case VexilAdsLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case VexilAdsLoadError::NoFill: return "NO_FILL";
        case VexilAdsLoadError::Timeout: return "TIMEOUT";
    }
    // This enum has no Unknown value, so a number outside it falls back to the internal error.
    return "INTERNAL_ERROR";
}

std::string_view name(VexilAdsShowError error) {
    switch (error) {
        case VexilAdsShowError::NotInitialized: return "NOT_INITIALIZED";
        case VexilAdsShowError::NotReady: return "NOT_READY";
        case VexilAdsShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case VexilAdsShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case VexilAdsShowError::InternalError: return "INTERNAL_ERROR";
        case VexilAdsShowError::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

std::string_view name(VexilAdsShowCompletionState state) {
    switch (state) {
        case VexilAdsShowCompletionState::Skipped: return "SKIPPED";
        case VexilAdsShowCompletionState::Completed: return "COMPLETED";
        case VexilAdsShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

void VexilAds::initialize(const std::string& gameId, bool /*testMode*/,
                          std::shared_ptr<IVexilAdsInitializationListener> listener) {
    const std::shared_ptr<AdServer> network = server();
    // The task gets a raw pointer because the server holds the task: a shared_ptr inside it would
    // let the server keep itself alive.
    AdServer* raw = network.get();
    const AdNetworkSettings settings = AdNetworks::settings();
    network->post(settings.latencySeconds * kInitLatencies, [raw, gameId, listener, failureRate = settings.initFailureRate] {
        if (gameId.empty()) {
            if (listener) listener->OnInitializationFailed(VexilAdsInitializationError::InvalidArgument, "Game id is empty.");
            return;
        }
        // The flag is tested first, so a repeated initialize on a ready network makes no draw and
        // cannot fail by chance. With a rate of 0.1, a draw of 0.05 fails and a draw of 0.1
        // passes.
        if (!state().initialized && raw->draw() < failureRate) {
            if (listener) {
                listener->OnInitializationFailed(VexilAdsInitializationError::InternalError,
                                                 "The ad service did not answer.");
            }
            return;
        }
        // Set before the listener is told, so a listener that asks isInitialized or requests a
        // load in its callback finds the network ready.
        state().initialized = true;
        if (listener) listener->OnInitializationComplete();
    });
}

bool VexilAds::isInitialized() { return state().initialized; }

void VexilAds::load(const std::string& placementId, std::shared_ptr<IVexilAdsLoadListener> listener) {
    const std::shared_ptr<AdServer> network = server();
    AdServer* raw = network.get();
    network->post(AdNetworks::settings().latencySeconds, [raw, placementId, listener] {
        // Tested when the task runs, not when load is called. With a latency of 0.2 s, a load
        // requested straight after initialize is tested at 0.2 s, while initialisation ends at 0.6
        // s, so it fails.
        if (!state().initialized) {
            if (listener) {
                listener->OnVexilAdsFailedToLoad(placementId, VexilAdsLoadError::InitializeFailed,
                                                 "Vexil Ads is not initialized.");
            }
            return;
        }
        AdNetworks::Fill fill = AdNetworks::decideFill(*raw, placementId);
        if (!fill.creative) {
            // Only the no-fill and invalid-request codes keep their meaning; other codes are
            // reported as an internal error.
            const VexilAdsLoadError error = fill.error.code == AdErrorCode::NoFill ? VexilAdsLoadError::NoFill
                                            : fill.error.code == AdErrorCode::InvalidRequest
                                                ? VexilAdsLoadError::InvalidArgument
                                                : VexilAdsLoadError::InternalError;
            if (listener) listener->OnVexilAdsFailedToLoad(placementId, error, fill.error.message);
            return;
        }
        {
            // The lock ends with this block, before the listener is called. The mutex is not
            // recursive, so a callback that reached code taking it would otherwise block.
            State& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            // Loading a placement again replaces the creative it had; two loads still allow one
            // show.
            s.loaded[placementId] = *fill.creative;
        }
        if (listener) listener->OnVexilAdsAdLoaded(placementId);
    });
}

void VexilAds::show(const std::string& placementId, std::shared_ptr<IVexilAdsShowListener> listener) {
    State& s = state();
    if (!s.initialized) return failShow(placementId, listener, VexilAdsShowError::NotInitialized,
                                        "Vexil Ads is not initialized.");
    AdScreen* screen = AdScreen::ensure();
    if (!screen) return failShow(placementId, listener, VexilAdsShowError::InternalError, "There is no screen.");
    // Tested before the creative is taken from the map, so a show refused because another ad
    // covers the screen leaves the placement loaded.
    if (screen->covering()) {
        return failShow(placementId, listener, VexilAdsShowError::AlreadyShowing, "Another ad is showing.");
    }
    AdCreative creative;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.loaded.find(placementId);
        if (it == s.loaded.end()) {
            return failShow(placementId, listener, VexilAdsShowError::NotReady,
                            "Placement " + placementId + " is not ready.");
        }
        // Copied and erased under the same lock, so one loaded creative cannot serve two shows.
        creative = it->second;
        s.loaded.erase(it);
    }
    const AdNetworkSettings settings = AdNetworks::settings();
    const bool rewarded = rewardedPlacement(placementId);
    AdScreen::FullScreen shown;
    shown.format = rewarded ? AdScreen::Format::Rewarded : AdScreen::Format::Interstitial;
    shown.creative = creative;
    // For a rewarded video this is the length of its countdown; for an interstitial it is the
    // delay before it may be closed.
    shown.seconds = rewarded ? settings.rewardedSeconds : settings.closeDelaySeconds;
    shown.onClick = [placementId, listener] {
        server()->post(0.0, [placementId, listener] {
            if (listener) listener->OnVexilAdsShowClick(placementId);
        });
    };
    shown.onClose = [placementId, listener](AdScreen::Ending ending) {
        // server() makes a new network when there is none, so this test has to come before it.
        if (!state().server) return;  // the network is gone with the app
        server()->post(0.0, [placementId, listener, ending] {
            if (listener) listener->OnVexilAdsShowComplete(placementId, completion(ending));
        });
    };
    screen->showFullScreen(std::move(shown));
    server()->post(kStartAfter, [placementId, listener] {
        if (listener) listener->OnVexilAdsShowStart(placementId);
    });
}

void VexilAds::showBanner(const std::string& placementId) {
    State& s = state();
    // The surface is made and registered once; later calls request a new ad for the same one until
    // hideBanner or shutdown drops it.
    if (!s.banner) {
        s.banner = std::make_shared<BannerSurface>(AdPosition::Bottom, kStandardBanner);
        AdNetworks::addBanner(s.banner);
    }
    const std::shared_ptr<AdServer> network = server();
    AdServer* raw = network.get();
    // The request does not keep the banner alive: if the surface is gone when the answer comes,
    // lock gives null and the creative is dropped. An empty fill leaves the surface as it was.
    std::weak_ptr<BannerSurface> weak = s.banner;
    network->post(AdNetworks::settings().latencySeconds, [raw, placementId, weak] {
        if (!state().initialized) return;
        AdNetworks::Fill fill = AdNetworks::decideFill(*raw, placementId);
        if (auto banner = weak.lock(); banner && fill.creative) banner->fill(*fill.creative);
    });
}

void VexilAds::hideBanner() {
    State& s = state();
    // Retired explicitly, because dropping this pointer does not end the surface while something
    // else still holds it.
    if (s.banner) s.banner->retire();
    s.banner.reset();
}

void VexilAds::advanceTo(double seconds) {
    // Reads the state directly instead of calling server(), so moving the clock does not create a
    // network.
    if (State& s = state(); s.server) s.server->advanceTo(seconds);
}

void VexilAds::shutdown() {
    State& s = state();
    // Dropped before the mutex is taken below, so a load task still finishing at this point is not
    // kept from the map by this call. Afterwards initialize is needed again before a load or show
    // can succeed.
    s.server.reset();
    s.initialized = false;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded.clear();
    s.banner.reset();
}

}  // namespace platform::ads
