#pragma once

#include <memory>
#include <string>

#include "platform/ads/VexilAdsListeners.h"
#include "platform/core/MainThreadQueue.h"

class AdmobAds;

// The listener AdmobAds gives the secondary network: each call, made on the
// network's thread, is queued for the main thread, where AdmobAds handles it.
// The queue is closed when AdmobAds goes, so a late call reaches nothing.
class VexilListenerRelay : public platform::ads::IVexilAdsInitializationListener,
                           public platform::ads::IVexilAdsLoadListener,
                           public platform::ads::IVexilAdsShowListener {
public:
    VexilListenerRelay(std::shared_ptr<platform::MainThreadQueue> queue, AdmobAds& target)
        : queue_(std::move(queue)), target_(&target) {}

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::ads::VexilAdsInitializationError error,
                                const std::string& message) override;
    void OnVexilAdsAdLoaded(const std::string& placementId) override;
    void OnVexilAdsFailedToLoad(const std::string& placementId, platform::ads::VexilAdsLoadError error,
                                const std::string& message) override;
    void OnVexilAdsShowFailure(const std::string& placementId, platform::ads::VexilAdsShowError error,
                               const std::string& message) override;
    void OnVexilAdsShowStart(const std::string& placementId) override;
    void OnVexilAdsShowClick(const std::string& placementId) override;
    void OnVexilAdsShowComplete(const std::string& placementId,
                                platform::ads::VexilAdsShowCompletionState state) override;

private:
    std::shared_ptr<platform::MainThreadQueue> queue_;
    AdmobAds* target_;  // read only on the main thread, while the queue is open
};
