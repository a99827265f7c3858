#include <chrono>
#include <thread>

#include "AdsTest.h"
#include "ads/AdmobAds.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Reads the ad component's fields in every frame hook, as game code may.
struct Reader : platform::ComponentOf<Reader> {
    bool sawInterstitial = false;
    void onFrame() override {
        if (AdmobAds* ads = AdmobAds::instance.get())
            sawInterstitial = sawInterstitial || ads->interstitial != nullptr;
    }
};

// The network answers at the start of a frame, on its own thread; the ad is
// stored only when the component's frame hook hands the answer over, so a
// hook that runs before it in that frame still sees none.
TEST_F(AdsTest, AnAnswerIsHandledInTheComponentsFrameHookNotOnTheNetworkThread) {
    auto* reader = engine().createObject("Reader")->addComponent<Reader>();
    AdmobAds& a = createAds();
    while (!a.interstitial) {
        ASSERT_FALSE(reader->sawInterstitial);
        frames(1);
    }
    EXPECT_FALSE(reader->sawInterstitial) << "stored after the reader's hook of that frame";
    frames(1);
    EXPECT_TRUE(reader->sawInterstitial);
}

// The networks on the wall clock answer while the game runs its frames; the
// game reads and writes the ad fields all the while (the ThreadSanitizer
// build of this test reports any race).
TEST_F(AdsTest, CallbacksArrivingOnTheNetworkThreadsWhileTheGameRuns) {
    settings.clock = platform::ads::AdServer::Clock::Wall;
    settings.latencySeconds = 0.002;
    settings.closeDelaySeconds = 0.0;
    platform::ads::AdNetworks::configure(settings);
    engine().createObject("Reader")->addComponent<Reader>();
    AdmobAds& a = createAds();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto runUntilReal = [&](auto done) {
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    ASSERT_TRUE(runUntilReal(
        [&] { return a.interstitial && a.rewardedAd && platform::ads::VexilAds::isInitialized(); }));
    for (int round = 0; round < 3; ++round) {
        a.reqBannerAdBottomRight();
        a.reqBannerAdTopLeft();
        a.ShowAdmobInterstitialAd();
        ASSERT_TRUE(engine().gameHeld());
        ASSERT_TRUE(
            runUntilReal([&] { return engine().find(platform::ads::AdScreen::kCloseButton) != nullptr; }));
        ASSERT_TRUE(tap(platform::ads::AdScreen::kCloseButton));
        ASSERT_TRUE(runUntilReal([&] { return a.interstitial && a.interstitial->canShowAd(); }));
        a.hideBannerTopLeft();
    }
    ASSERT_TRUE(
        runUntilReal([&] { return platform::Log::count("Banner view recorded an impression.") >= 3; }));
    EXPECT_EQ(platform::Log::count("Interstitial ad full screen content closed."), 3u);
}

}  // namespace
