/*
 * Declares the codes and callback interfaces through which the ad network answers the game. Each
 * request takes one listener for its stage, initialisation, loading or showing, and the answer
 * arrives there later, as a success call or as a failure with a code and a message. The name
 * overloads turn the codes into text.
 */
#pragma once

#include <string>
#include <string_view>

namespace platform::ads {

// What the secondary network ("Vexil Ads") reports through its listeners.
enum class VexilAdsInitializationError { Unknown, InternalError, InvalidArgument };
enum class VexilAdsLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class VexilAdsShowError {
    NotInitialized,
    NotReady,
    InvalidArgument,
    AlreadyShowing,
    InternalError,
    Unknown
};
// Unknown also covers an ad that was interrupted, so a reward should depend on Completed alone.
enum class VexilAdsShowCompletionState { Skipped, Completed, Unknown };

// The names the network gives its codes (e.g. "NO_FILL").
std::string_view name(VexilAdsInitializationError error);
std::string_view name(VexilAdsLoadError error);
std::string_view name(VexilAdsShowError error);
std::string_view name(VexilAdsShowCompletionState state);

// Listeners the game implements. The network calls them on its own thread.
class IVexilAdsInitializationListener {
public:
    // Listeners are passed as shared_ptr and queued reports hold copies, so a listener may outlive
    // the game's own pointer to it.
    virtual ~IVexilAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VexilAdsInitializationError error, const std::string& message) = 0;
};

class IVexilAdsLoadListener {
public:
    virtual ~IVexilAdsLoadListener() = default;
    virtual void OnVexilAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnVexilAdsFailedToLoad(const std::string& placementId, VexilAdsLoadError error,
                                        const std::string& message) = 0;
};

// A refused show reports just the failure. An accepted one reports its start and, when the ad
// closes, its completion.
class IVexilAdsShowListener {
public:
    virtual ~IVexilAdsShowListener() = default;
    virtual void OnVexilAdsShowFailure(const std::string& placementId, VexilAdsShowError error,
                                       const std::string& message) = 0;
    virtual void OnVexilAdsShowStart(const std::string& placementId) = 0;
    virtual void OnVexilAdsShowClick(const std::string& placementId) = 0;
    virtual void OnVexilAdsShowComplete(const std::string& placementId,
                                        VexilAdsShowCompletionState state) = 0;
};

}  // namespace platform::ads
