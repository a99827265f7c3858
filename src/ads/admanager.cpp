/*
 * Chooses between two ad networks by the priority flags and hands the request to the AdmobAds
 * singleton, which does the showing for both. Banner calls go straight through without a choice.
 * The singleton is looked up again on each call, so no pointer to it is held here between calls.
 */
#include "ads/admanager.h"

#include "ads/AdmobAds.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"

platform::Ref<admanager> admanager::instance;

namespace {
const platform::StaticState::Registration registration(&admanager::resetStatics);

// Runs op on the AdmobAds singleton when there is one.
template <class Op>
void withAds(Op op) {
    if (AdmobAds* ads = AdmobAds::instance.get()) op(*ads);
}

// Tells only that the secondary network is initialized, not that it has an ad loaded.
bool secondaryReady() { return platform::ads::VexilAds::isInitialized(); }
}  // namespace

void admanager::resetStatics() { instance = nullptr; }

void admanager::onCreate() {
    // The duplicate returns before it can replace instance or be marked to survive loads.
    if (instance && instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().markSurvivesLoads(&gameObject());
}

void admanager::onDestroy() {
    // A duplicate being destroyed must leave the first one's registration in place, hence the
    // comparison.
    if (instance == this) instance = nullptr;
}

void admanager::ShowGenericVideoAd() {
    // AdmobPriorityInter wins when both flags are set; with neither set, nothing is shown.
    if (AdmobPriorityInter) {
        withAds([this](AdmobAds& ads) {
            // The null check must come first, as there may be no interstitial to ask.
            if (ads.interstitial && ads.interstitial->canShowAd()) {
                showVideoAd();
            } else {
                ads.showVexilInterstitialAd();
            }
        });
    } else if (VexilPriorityInter) {
        if (secondaryReady()) {
            withAds([](AdmobAds& ads) { ads.showVexilInterstitialAd(); });
        } else {
            showVideoAd();
        }
    }
}

void admanager::showVideoAd() {
    withAds([](AdmobAds& ads) { ads.ShowAdmobInterstitialAd(); });
}

void admanager::ShowRewardedVideAdGeneric(int i) {
    // Stored before any show is requested, so the value is already in place when an ad finishes.
    // It is written even when no flag is set or no AdmobAds exists.
    platform::Prefs::setInt(progress::keys::RewardKey, i);
    // Two independent checks: with both flags set, two shows are asked for.
    if (VexilPriorityRewarded) {
        if (secondaryReady()) {
            withAds([](AdmobAds& ads) { ads.ShowVexilRewardedVideo(); });
        } else {
            showRewardedVideoAd();
        }
    }
    if (AdmobPriorityRewarded) {
        withAds([this](AdmobAds& ads) {
            // Falls back to the secondary network without checking secondaryReady, unlike the
            // branch above, which tests it first.
            if (ads.rewardedAd && ads.rewardedAd->canShowAd()) {
                showRewardedVideoAd();
            } else {
                ads.ShowVexilRewardedVideo();
            }
        });
    }
}

void admanager::showRewardedVideoAd() {
    withAds([](AdmobAds& ads) { ads.showAdmobRewardedVideoAd(); });
}

void admanager::showbannerbottomLeft() {
    withAds([](AdmobAds& a) { a.reqBannerAdBottomLeft(); });
}
void admanager::showbannerbottomRight() {
    withAds([](AdmobAds& a) { a.reqBannerAdBottomRight(); });
}
void admanager::showbannerTopLeft() {
    withAds([](AdmobAds& a) { a.reqBannerAdTopLeft(); });
}
void admanager::showbannerTopRight() {
    withAds([](AdmobAds& a) { a.reqBannerAdTopRight(); });
}
// The argument has no effect: 0 and 5 ask for the same box banner.
void admanager::showBoxBanner(int) {
    withAds([](AdmobAds& a) { a.reqBannerAdBox(); });
}
void admanager::hideBottomLeftBanner() {
    withAds([](AdmobAds& a) { a.hideBannerBottomLeft(); });
}
void admanager::hideBottomRightBanner() {
    withAds([](AdmobAds& a) { a.hideBannerBottomRight(); });
}
void admanager::hideTopLeftBanner() {
    withAds([](AdmobAds& a) { a.hideBannerTopLeft(); });
}
void admanager::hideTopRightBanner() {
    withAds([](AdmobAds& a) { a.hideBannerTopRight(); });
}
void admanager::hideBoxBanner() {
    withAds([](AdmobAds& a) { a.hidereqBannerAdBox(); });
}
