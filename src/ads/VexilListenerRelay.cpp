/*
 * Turns each callback into a queued task that makes the same call on the AdmobAds target. A task
 * captures the target pointer and its own copies of the arguments, not the relay itself, so it can
 * run after the callback has returned. The pointer is copied when the task is posted and followed
 * only when it runs.
 */
#include "ads/VexilListenerRelay.h"

#include "ads/AdmobAds.h"

using namespace platform::ads;

void VexilListenerRelay::OnInitializationComplete() {
    queue_->post([t = target_] { t->OnInitializationComplete(); });
}

void VexilListenerRelay::OnInitializationFailed(VexilAdsInitializationError error,
                                                const std::string& message) {
    // Naming message in the capture copies the whole string, although the parameter is a
    // reference. A capture by reference would dangle once the caller's string is gone.
    queue_->post([t = target_, error, message] { t->OnInitializationFailed(error, message); });
}

void VexilListenerRelay::OnVexilAdsAdLoaded(const std::string& placementId) {
    queue_->post([t = target_, placementId] { t->OnVexilAdsAdLoaded(placementId); });
}

void VexilListenerRelay::OnVexilAdsFailedToLoad(const std::string& placementId, VexilAdsLoadError error,
                                                const std::string& message) {
    queue_->post([t = target_, placementId, error, message] {
        t->OnVexilAdsFailedToLoad(placementId, error, message);
    });
}

void VexilListenerRelay::OnVexilAdsShowFailure(const std::string& placementId, VexilAdsShowError error,
                                               const std::string& message) {
    queue_->post([t = target_, placementId, error, message] {
        t->OnVexilAdsShowFailure(placementId, error, message);
    });
}

void VexilListenerRelay::OnVexilAdsShowStart(const std::string& placementId) {
    queue_->post([t = target_, placementId] { t->OnVexilAdsShowStart(placementId); });
}

void VexilListenerRelay::OnVexilAdsShowClick(const std::string& placementId) {
    queue_->post([t = target_, placementId] { t->OnVexilAdsShowClick(placementId); });
}

void VexilListenerRelay::OnVexilAdsShowComplete(const std::string& placementId,
                                                VexilAdsShowCompletionState state) {
    queue_->post([t = target_, placementId, state] { t->OnVexilAdsShowComplete(placementId, state); });
}
