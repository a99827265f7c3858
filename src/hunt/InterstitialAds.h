#pragma once

// What the hunt flow asks of the ad orchestration component. AdmobAds
// implements it and points instance at itself in its creation hook (and
// clears it when it goes); while instance is null every request is skipped.
class InterstitialAds {
  public:
    static InterstitialAds* instance;

    // Asks for an interstitial; whether one is really shown is decided there.
    virtual void showVexilInterstitialAd() = 0;

    // Requests the interstitial through instance when there is one.
    static void request();

    static void resetStatics();

  protected:
    InterstitialAds() = default;
    InterstitialAds(const InterstitialAds&) = default;
    InterstitialAds& operator=(const InterstitialAds&) = default;
    ~InterstitialAds() = default;
};
