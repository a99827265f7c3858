#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/UserConsent.h"
#include "platform/ads/VexilAdsListeners.h"
#include "platform/core/Component.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "progress/PrefKeys.h"

namespace platform::ads {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace platform::ads
class VexilListenerRelay;

// The one long-lived component that drives advertising: interstitials and
// rewarded ads through the primary network (by ad-unit id) and the secondary
// one (by placement id, tried first once its SDK is ready), the five banner
// slots, the consent answers and the ads-disabled switch "RemoveAds". The
// first one becomes the singleton and survives scene loads; a later one
// removes its own object.
//
// Both networks answer on their own threads. Every callback and event they
// deliver is handed to the main thread and handled in this component's frame
// hook, in the order delivered, so the ad fields are only ever touched there.
class AdmobAds : public platform::ComponentOf<AdmobAds>,
                 public platform::ads::IVexilAdsInitializationListener,
                 public platform::ads::IVexilAdsLoadListener,
                 public platform::ads::IVexilAdsShowListener {
public:
    static platform::Ref<AdmobAds> instance;
    // True once both SDK initialisations have been asked for.
    static bool initialized;

    static constexpr const char* userConsent = progress::keys::UserConsent;
    static constexpr const char* ccpaConsent = progress::keys::CcpaConsent;
    static constexpr const char* removeAds = progress::keys::RemoveAds;
    // The maker's game id on the secondary network.
    static constexpr const char* kMakerGameId = "5186621";
    static constexpr const char* kBannerKeyword = "vexil-admob-sample";

    std::string VexilAdId = kMakerGameId;
    std::string mySurfacingId = "Android_Rewarded";
    std::string myInterId = "Android_Interstitial";
    std::string bannerAdId1, bannerAdId2, bannerAdId3, bannerAdId4, bannerAdId5;
    std::string InterstitialAdID;
    std::string rewarded_Ad_ID;

    std::shared_ptr<platform::ads::BannerView> bannerAdBottomLeft, bannerAdBottomRight, bannerAdTopLeft,
        bannerAdTopRight, BannerAdBox;
    std::shared_ptr<platform::ads::InterstitialAd> interstitial;
    std::shared_ptr<platform::ads::RewardedAd> rewardedAd;

    AdmobAds();
    // Copies the settings (ids); a copy holds no ad and no network link.
    AdmobAds(const AdmobAds& other);

    void onCreate() override;
    void onStart() override {}
    void onFrame() override;
    void onDestroy() override;

    void showVexilInterstitialAd();
    void ShowAdmobInterstitialAd();
    void requestInterstital();
    void loadRewardVideo();
    void showAdmobRewardedVideoAd();
    void ShowVexilRewardedVideo();
    platform::Routine ShowBannerWhenInitialized();
    bool CanShowAds() const;
    void RemoveAds(bool remove);

    void reqBannerAdBottomLeft();
    void reqBannerAdBottomRight();
    void reqBannerAdTopLeft();
    void reqBannerAdTopRight();
    void reqBannerAdBox();
    void hideBannerBottomLeft();
    void hideBannerBottomRight();
    void hideBannerTopLeft();
    void hideBannerTopRight();
    void hidereqBannerAdBox();

    void SetUserConsent(bool accept);
    void SetCCPAConsent(bool accept);
    UserConsent GetUserConsent() const;
    bool UserConsentWasSet() const;
    bool CCPAConsentWasSet() const;
    void UpdateConsent(UserConsent consent, UserConsent ccpaConsent);

    // The secondary network's listeners, run on the main thread.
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

    static void resetStatics();

private:
    using BannerSlot = std::shared_ptr<platform::ads::BannerView> AdmobAds::*;

    void ListenToAdEvents();
    void ListenToAdEvents2();
    void ListenToAdEvents3();
    void ListenToAdEvents4();
    void ListenToAdEvents5();
    void UpdateUserConsent();
    UserConsent GetConsent(std::string_view key) const;
    bool ConsentWasSet(std::string_view key) const;

    void requestCornerBanner(BannerSlot slot, const std::string& adUnitId, int position, bool logCreation,
                             void (AdmobAds::*listen)());
    void listenToBanner(BannerSlot slot);
    void hideCornerBanner(BannerSlot slot);
    void listenToInterstitial();
    void listenToRewarded();

    // A handler that runs fn with the delivered arguments on the main thread.
    template <class... Args, class F>
    std::function<void(Args...)> onMainThread(F fn) {
        return [queue = mainThread_, fn](Args... args) { queue->post([fn, args...] { fn(args...); }); };
    }

    std::string mySurfacingIdbanner = "banner";
    std::shared_ptr<platform::MainThreadQueue> mainThread_;
    // What the secondary network calls: it hands each call to mainThread_.
    std::shared_ptr<VexilListenerRelay> vexilListener_;
};
