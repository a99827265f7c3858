#pragma once

#include "platform/core/Component.h"

// A facade over AdmobAds for scene bindings (buttons): which network an
// interstitial or rewarded ad is tried on first, and forwards of the banner
// requests and hides. The first one is the singleton and survives scene
// loads; a later one removes its own object. Every call is skipped while no
// AdmobAds exists.
class admanager : public platform::ComponentOf<admanager> {
public:
    static admanager* instance;

    bool AdmobPriorityInter = false;
    bool VexilPriorityInter = false;
    bool AdmobPriorityRewarded = false;
    bool VexilPriorityRewarded = false;

    void onCreate() override;
    void onStart() override {}
    void onDestroy() override;

    void ShowGenericVideoAd();
    void showVideoAd();
    void ShowRewardedVideAdGeneric(int i);
    void showRewardedVideoAd();
    void ShowVexilBannerAd() {}

    void showbannerbottomLeft();
    void showbannerbottomRight();
    void showbannerTopLeft();
    void showbannerTopRight();
    void showBoxBanner(int ignored);
    void hideBottomLeftBanner();
    void hideBottomRightBanner();
    void hideTopLeftBanner();
    void hideTopRightBanner();
    void hideBoxBanner();

    static void resetStatics();
};
