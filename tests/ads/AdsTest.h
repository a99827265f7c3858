#pragma once

#include <string>
#include <vector>

#include "support/AdNetworkTest.h"
#include "support/TempDir.h"

class AdmobAds;

// The ad component on local networks that run on the engine's clock: the
// primary one is ready 0.5 s after the start and has its interstitial and
// rewarded ad 0.5 s later; the secondary one is ready at 1.5 s and has its
// placements 0.5 s later. Progress in a fresh SQLite file.
class AdsTest : public AdNetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    AdmobAds& createAds();
    AdmobAds& ads();
    // Log lines written since the last call (or the start).
    std::vector<std::string> newLines();
    // Until the primary network's ads are in (t = 1.1 s), or the secondary's too (t = 2.2 s).
    void untilPrimaryLoaded();
    void untilSecondaryLoaded();
    // The full-screen ad's close control, once it shows (3 s after the show).
    void closeFullScreenAd();

    TempDir dir;
    std::size_t seen_ = 0;
};
