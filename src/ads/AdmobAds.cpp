/*
 * Runs interstitial, rewarded and banner ads over two networks from one surviving component, and
 * stores the player's consent answers and the ads-disabled switch in the preferences. Creation
 * sets up the main-thread queue first and then initialises both networks, whose answers start the
 * first loads. Network callbacks only post to that queue; the frame hook drains it, and the
 * handlers there fill the ad fields, log events and load the next ad after one closes. Corner
 * banners share one request, listen and hide path, which is told by member pointer which slot to
 * work on.
 */
#include "ads/AdmobAds.h"

#include <optional>

#include "ads/VexilListenerRelay.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/TextFormat.h"
#include "platform/prefs/Prefs.h"

using platform::formatText;
using platform::Log;
using platform::Prefs;
namespace sdk = platform::ads;

// Null until a component's onCreate claims it, and again once that component is destroyed or the
// statics are reset.
platform::Ref<AdmobAds> AdmobAds::instance;
bool AdmobAds::initialized = false;

namespace {
// Constructed during static initialisation, this hands resetStatics to StaticState, so a reset of
// all static state covers the two statics above as well.
const platform::StaticState::Registration registration(&AdmobAds::resetStatics);

// An empty list gives a request without keywords, as the interstitial and rewarded loads use it.
sdk::AdRequest requestWith(std::initializer_list<const char*> keywords) {
    sdk::AdRequest request;
    for (const char* k : keywords) request.keywords.emplace_back(k);
    return request;
}

// The pattern's {0} takes the amount in micros, unconverted, and {1} the currency code: 1500000
// micros of USD, which is 1.5 dollars, is logged as "paid 1500000 USD".
std::string paidLine(const char* pattern, const sdk::AdValue& value) {
    return formatText(pattern, {std::to_string(value.valueMicros), value.currencyCode});
}
}  // namespace

void AdmobAds::resetStatics() {
    instance = nullptr;
    initialized = false;
}

// Only the primary network's unit ids are set here, to the SDK's test units; the secondary
// network's ids take their defaults from the class declaration.
AdmobAds::AdmobAds()
    : bannerAdId1(sdk::MobileAds::kTestBannerUnit),
      bannerAdId2(sdk::MobileAds::kTestBannerUnit),
      bannerAdId3(sdk::MobileAds::kTestBannerUnit),
      bannerAdId4(sdk::MobileAds::kTestBannerUnit),
      bannerAdId5(sdk::MobileAds::kTestBannerUnit),
      InterstitialAdID(sdk::MobileAds::kTestInterstitialUnit),
      rewarded_Ad_ID(sdk::MobileAds::kTestRewardedUnit) {}

// The ad pointers, the queue and the relay are left out of this list and so start null in the
// copy, which gets its own queue and relay if its onCreate claims the singleton. A new id field
// has to be added here, or copies fall back to its default.
AdmobAds::AdmobAds(const AdmobAds& other)
    : ComponentOf(other),
      IVexilAdsInitializationListener(other),
      IVexilAdsLoadListener(other),
      IVexilAdsShowListener(other),
      VexilAdId(other.VexilAdId),
      mySurfacingId(other.mySurfacingId),
      myInterId(other.myInterId),
      bannerAdId1(other.bannerAdId1),
      bannerAdId2(other.bannerAdId2),
      bannerAdId3(other.bannerAdId3),
      bannerAdId4(other.bannerAdId4),
      bannerAdId5(other.bannerAdId5),
      InterstitialAdID(other.InterstitialAdID),
      rewarded_Ad_ID(other.rewarded_Ad_ID),
      mySurfacingIdbanner(other.mySurfacingIdbanner) {}

// ---- life ------------------------------------------------------------------

void AdmobAds::onCreate() {
    // A second component leaves before it makes a queue or contacts a network, so mainThread_
    // stays null in it; onFrame and onDestroy allow for that.
    if (instance && instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().markSurvivesLoads(&gameObject());
    // The queue has to exist before the calls below: onMainThread copies the pointer into each
    // handler at the moment the handler is made, and the relay is built with it too.
    mainThread_ = std::make_shared<platform::MainThreadQueue>();
    vexilListener_ = std::make_shared<VexilListenerRelay>(mainThread_, *this);

    // The first interstitial and rewarded loads wait for the primary network's answer. They run
    // from onFrame, not on the thread that delivers it.
    sdk::MobileAds::initialize(onMainThread<const sdk::MobileAds::InitializationStatus&>(
        [this](const sdk::MobileAds::InitializationStatus&) {
            requestInterstital();
            loadRewardVideo();
        }));
    sdk::VexilAds::initialize(VexilAdId, false, vexilListener_);
    // Set as soon as both initialisations are requested, without waiting for either answer; the
    // consent setters test it.
    initialized = true;
}

void AdmobAds::onFrame() {
    // Handlers posted by the networks run here, on the main thread. The queue is null in a
    // component that did not become the singleton.
    if (mainThread_) mainThread_->drain();
}

void AdmobAds::onDestroy() {
    // A rejected duplicate also ends up here; it must neither clear the singleton's pointer nor
    // touch its own null queue.
    if (instance != this) return;
    instance = nullptr;
    // Posted handlers hold this component as a plain pointer, so none may run once it is gone. A
    // late network callback still finds a queue object, because each handler shares its ownership.
    mainThread_->close();
    for (BannerSlot slot :
         {&AdmobAds::bannerAdBottomLeft, &AdmobAds::bannerAdBottomRight, &AdmobAds::bannerAdTopLeft,
          &AdmobAds::bannerAdTopRight, &AdmobAds::BannerAdBox}) {
        if (this->*slot) (this->*slot)->destroy();
    }
}

// ---- the secondary network's listeners ---------------------------------------

void AdmobAds::OnInitializationComplete() {
    Log::error("Vexil Ads initialization Completed");
    // Placements can be loaded only after initialisation, so both first loads start here; later
    // ones follow each completed show.
    sdk::VexilAds::load(mySurfacingId, vexilListener_);
    sdk::VexilAds::load(myInterId, vexilListener_);
}

void AdmobAds::OnInitializationFailed(sdk::VexilAdsInitializationError, const std::string&) {}

void AdmobAds::OnVexilAdsAdLoaded(const std::string&) {}

void AdmobAds::OnVexilAdsFailedToLoad(const std::string& placementId, sdk::VexilAdsLoadError error,
                                      const std::string& message) {
    Log::error("Vexil Ads loading failed " + placementId + " " + std::string(sdk::name(error)) + " " +
               message);
}

void AdmobAds::OnVexilAdsShowFailure(const std::string&, sdk::VexilAdsShowError, const std::string&) {}

void AdmobAds::OnVexilAdsShowStart(const std::string&) {}

void AdmobAds::OnVexilAdsShowClick(const std::string&) {}

void AdmobAds::OnVexilAdsShowComplete(const std::string& placementId,
                                      sdk::VexilAdsShowCompletionState state) {
    // NOLINTNEXTLINE(bugprone-branch-clone): false positive, the branches log different texts
    if (state == sdk::VexilAdsShowCompletionState::Skipped) {
        Log::error("The " + placementId + " did not finish due to skip.");
    } else if (state == sdk::VexilAdsShowCompletionState::Unknown) {
        Log::error("The " + placementId + " did not finish due to an Unknown error.");
    }
    // A shown ad is used up, so its placement is loaded again for the next show, whether the ad
    // was watched to its end, skipped or ended in an unknown state.
    if (placementId == myInterId) {
        Log::error("Load Vexil Inter");
        sdk::VexilAds::load(myInterId, vexilListener_);
    }
    if (placementId == mySurfacingId) {
        Log::error("Load Vexil Reward");
        sdk::VexilAds::load(mySurfacingId, vexilListener_);
    }
}

// ---- interstitials -----------------------------------------------------------

void AdmobAds::showVexilInterstitialAd() {
    if (!CanShowAds()) return;
    // The choice of network rests on whether the secondary SDK is initialised, not on whether this
    // placement has loaded. Until then the primary network's interstitial is used.
    if (sdk::VexilAds::isInitialized()) {
        Log::info("testing");
        sdk::VexilAds::show(myInterId, vexilListener_);
    } else {
        ShowAdmobInterstitialAd();
        Log::info("Interstitial ad not ready at the moment! Please try again later!");
    }
}

void AdmobAds::ShowAdmobInterstitialAd() {
    if (interstitial && interstitial->canShowAd()) {
        Log::info("Showing interstitial ad.");
        interstitial->show();
    } else {
        // Nothing is shown on this call; the load started here serves a later one.
        requestInterstital();
        Log::error("Interstitial ad is not ready yet.");
    }
}

void AdmobAds::requestInterstital() {
    // The held ad is released before a new one is requested, so the field stays null until a load
    // succeeds.
    if (interstitial) {
        interstitial->destroy();
        interstitial = nullptr;
    }
    Log::info("Loading the interstitial ad.");
    sdk::InterstitialAd::load(
        InterstitialAdID, requestWith({}),
        onMainThread<std::shared_ptr<sdk::InterstitialAd>, std::optional<sdk::LoadAdError>>(
            [this](std::shared_ptr<sdk::InterstitialAd> ad, const std::optional<sdk::LoadAdError>& error) {
                // A missing ad counts as a failure even without an error, in which case the logged
                // reason is empty. The field stays null, and the next ShowAdmobInterstitialAd call
                // requests again.
                if (!ad || error) {
                    Log::error("interstitial ad failed to load an ad with error : " +
                               (error ? error->toString() : std::string()));
                    return;
                }
                Log::info("Interstitial ad loaded with response : " + ad->getResponseInfo().toString());
                // The response is logged before this move empties ad, and the field must be filled
                // before listenToInterstitial dereferences it.
                interstitial = std::move(ad);
                listenToInterstitial();
            }));
}

void AdmobAds::listenToInterstitial() {
    // Requires a held ad. Each loaded ad is a new object and passes through here once, so its
    // events are logged once each.
    sdk::InterstitialAd& ad = *interstitial;
    ad.onAdPaid += onMainThread<sdk::AdValue>(
        [](const sdk::AdValue& value) { Log::info(paidLine("Interstitial ad paid {0} {1}.", value)); });
    ad.onAdImpressionRecorded += onMainThread<>([] { Log::info("Interstitial ad recorded an impression."); });
    ad.onAdClicked += onMainThread<>([] { Log::info("Interstitial ad was clicked."); });
    ad.onAdFullScreenContentOpened +=
        onMainThread<>([] { Log::info("Interstitial ad full screen content opened."); });
    // Closing an ad starts the load of its successor. The handler runs from the queue in a later
    // drain, so requestInterstital does not destroy the ad in the middle of the ad's own event.
    ad.onAdFullScreenContentClosed += onMainThread<>([this] {
        requestInterstital();
        Log::info("Interstitial ad full screen content closed.");
    });
    ad.onAdFullScreenContentFailed += onMainThread<sdk::AdError>([](const sdk::AdError& error) {
        Log::error("Interstitial ad failed to open full screen content with error : " + error.toString());
    });
}

// ---- rewarded ads ------------------------------------------------------------

void AdmobAds::loadRewardVideo() {
    // Same cycle as the interstitial: release the old ad, request a new one, and store it only if
    // the load succeeds.
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd = nullptr;
    }
    Log::info("Loading the rewarded ad.");
    sdk::RewardedAd::load(
        rewarded_Ad_ID, requestWith({}),
        onMainThread<std::shared_ptr<sdk::RewardedAd>, std::optional<sdk::LoadAdError>>(
            [this](std::shared_ptr<sdk::RewardedAd> ad, const std::optional<sdk::LoadAdError>& error) {
                if (!ad || error) {
                    Log::error("Rewarded ad failed to load an ad with error : " +
                               (error ? error->toString() : std::string()));
                    return;
                }
                Log::info("Rewarded ad loaded with response : " + ad->getResponseInfo().toString());
                rewardedAd = std::move(ad);
                listenToRewarded();
            }));
}

void AdmobAds::listenToRewarded() {
    sdk::RewardedAd& ad = *rewardedAd;
    ad.onAdPaid += onMainThread<sdk::AdValue>(
        [](const sdk::AdValue& value) { Log::info(paidLine("Rewarded ad paid {0} {1}.", value)); });
    ad.onAdImpressionRecorded += onMainThread<>([] { Log::info("Rewarded ad recorded an impression."); });
    ad.onAdClicked += onMainThread<>([] { Log::info("Rewarded ad was clicked."); });
    ad.onAdFullScreenContentOpened +=
        onMainThread<>([] { Log::info("Rewarded ad full screen content opened."); });
    // As with interstitials, the replacement is requested from the queue after the ad has closed,
    // outside the ad's own event.
    ad.onAdFullScreenContentClosed += onMainThread<>([this] {
        loadRewardVideo();
        Log::info("Rewarded ad full screen content closed.");
    });
    ad.onAdFullScreenContentFailed += onMainThread<sdk::AdError>([](const sdk::AdError& error) {
        Log::error("Rewarded ad failed to open full screen content with error : " + error.toString());
    });
}

void AdmobAds::showAdmobRewardedVideoAd() {
    // The field is null before the first successful load and again while a replacement is loading,
    // so it is tested before canShowAd.
    if (!rewardedAd || !rewardedAd->canShowAd()) return;
    // Watching grants nothing: the reward is only written to the log.
    rewardedAd->show(onMainThread<sdk::Reward>([](const sdk::Reward& reward) {
        Log::info(formatText(reward.type, {platform::decimalText(reward.amount)}));
    }));
}

void AdmobAds::ShowVexilRewardedVideo() {
    if (sdk::VexilAds::isInitialized()) {
        Log::info("vexil ads is running");
        sdk::VexilAds::show(mySurfacingId, vexilListener_);
    } else {
        Log::info("Rewarded video is not ready at the moment! Please try again later!");
    }
}

platform::Routine AdmobAds::ShowBannerWhenInitialized() {
    // Polls every half second until the secondary SDK is ready: if that happens 1.2 s after the
    // start, the check at 1.5 s shows the banner. The ads switch is read at that moment, so a
    // change made during the wait counts, and the routine ends whether or not a banner is shown.
    for (;;) {
        if (sdk::VexilAds::isInitialized()) {
            if (CanShowAds()) sdk::VexilAds::showBanner(mySurfacingIdbanner);
            co_return;
        }
        co_await platform::wait(0.5);
    }
}

// ---- the ads-disabled switch -------------------------------------------------

bool AdmobAds::CanShowAds() const { return !Prefs::hasKey(removeAds) || Prefs::getInt(removeAds) == 0; }

void AdmobAds::RemoveAds(bool remove) {
    // Turning ads back on only clears the stored flag; banners hidden earlier have to be requested
    // again.
    if (!remove) {
        Prefs::setInt(removeAds, 0);
        return;
    }
    Prefs::setInt(removeAds, 1);
    hideBannerBottomLeft();
    hideBannerBottomRight();
    hideBannerTopLeft();
    hideBannerTopRight();
}

// ---- banner slots --------------------------------------------------------------

void AdmobAds::requestCornerBanner(BannerSlot slot, const std::string& adUnitId, int position,
                                   bool logCreation, void (AdmobAds::*listen)()) {
    if (logCreation) Log::info("Creating banner view");
    // A view already in the slot is reused, so the unit id and position take effect only when the
    // slot is empty. To move a banner or change its unit, hide it first.
    if (!(this->*slot)) {
        this->*slot = std::make_shared<sdk::BannerView>(adUnitId, sdk::kStandardBanner,
                                                        static_cast<sdk::AdPosition>(position));
    }
    // Listeners are attached before loadAd, so the outcome of this load cannot arrive ahead of
    // them.
    const sdk::AdRequest request = requestWith({kBannerKeyword});
    // Every request subscribes once more: a view asked for n times logs each event n times.
    (this->*listen)();
    Log::info("Loading banner ad.");
    (this->*slot)->loadAd(request);
}

void AdmobAds::listenToBanner(BannerSlot slot) {
    sdk::BannerView& view = *(this->*slot);
    // The handler captures the slot and not the view, because the banner may be hidden between the
    // event and the frame that handles it; an empty slot then logs an empty response.
    view.onBannerAdLoaded += onMainThread<>([this, slot] {
        const auto& held = this->*slot;
        Log::info("Banner view loaded an ad with response : " +
                  (held ? held->getResponseInfo().toString() : ""));
    });
    view.onBannerAdLoadFailed += onMainThread<sdk::LoadAdError>([](const sdk::LoadAdError& error) {
        Log::error("Banner view failed to load an ad with error : " + error.toString());
    });
    view.onAdPaid += onMainThread<sdk::AdValue>(
        [](const sdk::AdValue& value) { Log::info(paidLine("Banner view paid {0} {1}.", value)); });
    view.onAdImpressionRecorded += onMainThread<>([] { Log::info("Banner view recorded an impression."); });
    view.onAdClicked += onMainThread<>([] { Log::info("Banner view was clicked."); });
    view.onAdFullScreenContentOpened +=
        onMainThread<>([] { Log::info("Banner view full screen content opened."); });
    view.onAdFullScreenContentClosed +=
        onMainThread<>([] { Log::info("Banner view full screen content closed."); });
}

void AdmobAds::hideCornerBanner(BannerSlot slot) {
    // Hiding an empty slot does nothing, so RemoveAds can call this for each corner without
    // checking.
    if (!(this->*slot)) return;
    (this->*slot)->destroy();
    // Emptying the slot makes the next request build a new view, which starts without the old
    // one's subscriptions.
    this->*slot = nullptr;
}

// The network's anchored positions: top-left 2, top-right 3, bottom-left 4, bottom-right 5.
void AdmobAds::reqBannerAdBottomLeft() {
    // The slot passed first and the one used by the listen method must be the same:
    // requestCornerBanner fills the first, and the listen method dereferences its own without a
    // check.
    requestCornerBanner(&AdmobAds::bannerAdBottomLeft, bannerAdId1, 4, false, &AdmobAds::ListenToAdEvents);
}
void AdmobAds::reqBannerAdBottomRight() {
    requestCornerBanner(&AdmobAds::bannerAdBottomRight, bannerAdId2, 5, true, &AdmobAds::ListenToAdEvents2);
}
void AdmobAds::reqBannerAdTopLeft() {
    requestCornerBanner(&AdmobAds::bannerAdTopLeft, bannerAdId3, 2, true, &AdmobAds::ListenToAdEvents3);
}
void AdmobAds::reqBannerAdTopRight() {
    requestCornerBanner(&AdmobAds::bannerAdTopRight, bannerAdId4, 3, true, &AdmobAds::ListenToAdEvents4);
}
// The box slot is never filled.
void AdmobAds::reqBannerAdBox() {}

void AdmobAds::ListenToAdEvents() { listenToBanner(&AdmobAds::bannerAdBottomLeft); }
void AdmobAds::ListenToAdEvents2() { listenToBanner(&AdmobAds::bannerAdBottomRight); }
void AdmobAds::ListenToAdEvents3() { listenToBanner(&AdmobAds::bannerAdTopLeft); }
void AdmobAds::ListenToAdEvents4() { listenToBanner(&AdmobAds::bannerAdTopRight); }
void AdmobAds::ListenToAdEvents5() {
    // The box slot is tested here because no request fills it; the corner variants run after
    // requestCornerBanner has filled theirs.
    if (BannerAdBox) listenToBanner(&AdmobAds::BannerAdBox);
}

void AdmobAds::hideBannerBottomLeft() { hideCornerBanner(&AdmobAds::bannerAdBottomLeft); }
void AdmobAds::hideBannerBottomRight() { hideCornerBanner(&AdmobAds::bannerAdBottomRight); }
void AdmobAds::hideBannerTopLeft() { hideCornerBanner(&AdmobAds::bannerAdTopLeft); }
void AdmobAds::hideBannerTopRight() { hideCornerBanner(&AdmobAds::bannerAdTopRight); }

void AdmobAds::hidereqBannerAdBox() {
    if (!BannerAdBox) return;
    BannerAdBox->hide();
    BannerAdBox = nullptr;
}

// ---- consent -----------------------------------------------------------------

void AdmobAds::SetUserConsent(bool accept) {
    // The enum's number is what gets stored, and GetConsent casts it back, so renumbering
    // UserConsent would change the meaning of saved answers.
    Prefs::setInt(userConsent, static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    if (initialized) UpdateUserConsent();
}

void AdmobAds::SetCCPAConsent(bool accept) {
    Prefs::setInt(ccpaConsent, static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    if (initialized) UpdateUserConsent();
}

UserConsent AdmobAds::GetUserConsent() const { return GetConsent(userConsent); }
bool AdmobAds::UserConsentWasSet() const { return ConsentWasSet(userConsent); }
bool AdmobAds::CCPAConsentWasSet() const { return ConsentWasSet(ccpaConsent); }

// The answers are recorded only; neither network is told.
void AdmobAds::UpdateConsent(UserConsent, UserConsent) {}

void AdmobAds::UpdateUserConsent() {
    if (ConsentWasSet(userConsent)) GetConsent(userConsent);
    if (ConsentWasSet(ccpaConsent)) GetConsent(ccpaConsent);
}

UserConsent AdmobAds::GetConsent(std::string_view key) const {
    // Unset is derived from the missing key, which keeps a player who was never asked apart from
    // one who answered Deny.
    return ConsentWasSet(key) ? static_cast<UserConsent>(Prefs::getInt(key)) : UserConsent::Unset;
}

// Either answer counts as set, because only the key's presence is tested and not its value.
bool AdmobAds::ConsentWasSet(std::string_view key) const { return Prefs::hasKey(key); }
