/*
 * Drives the primary ad network on time the tests advance, and checks loads, full-screen shows,
 * rewards and banners by the notes their callbacks leave. For full-screen ads, the fixture's load
 * helper requests an ad and waits out the latency, listen turns its events into notes, and the
 * test then shows it, advances time and taps named controls. Events arrive on another thread, so
 * the tests let a frame or more pass between an action and the check of its notes.
 */
#include <optional>
#include <string>

#include "platform/ads/AdScreen.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "support/AdNetworkTest.h"

using namespace platform::ads;

namespace {

class PrimaryNetwork : public AdNetworkTest {
protected:
    // Loads an ad of the network's test unit and waits one latency for it.
    template <class Ad>
    std::shared_ptr<Ad> load() {
        std::shared_ptr<Ad> got;
        // Chosen at compile time: RewardedAd gets the rewarded unit and every other type the
        // interstitial one, so a further ad type needs its own branch here.
        const char* unit =
            std::is_same_v<Ad, RewardedAd> ? MobileAds::kTestRewardedUnit : MobileAds::kTestInterstitialUnit;
        // The callback writes to the local got by reference, so the answer has to arrive before
        // this function returns. It also notes "load", which is why the lists compared in later
        // tests begin with it.
        Ad::load(unit, {}, [&](std::shared_ptr<Ad> ad, std::optional<LoadAdError> e) {
            got = std::move(ad);
            error = std::move(e);
            delivered.note("load");
        });
        // FillTest places the answer between 0.45 and 0.55 seconds, so a shorter wait could return
        // an empty pointer.
        seconds(0.55);
        return got;
    }
    // Subscribes a note for each of the six events.
    void listen(FullScreenAd& ad) {
        // The comparison gives a bool, which to_string prints as 1 or 0. "paid 1" therefore means
        // a positive value, whatever the amount.
        ad.onAdPaid +=
            [this](const AdValue& v) { delivered.note("paid " + std::to_string(v.valueMicros > 0)); };
        ad.onAdImpressionRecorded += [this] { delivered.note("impression"); };
        ad.onAdClicked += [this] { delivered.note("clicked"); };
        ad.onAdFullScreenContentOpened += [this] { delivered.note("opened"); };
        ad.onAdFullScreenContentClosed += [this] { delivered.note("closed"); };
        // The message is kept in the note because the tests tell one refusal from another by its
        // text.
        ad.onAdFullScreenContentFailed +=
            [this](const AdError& e) { delivered.note("failed: " + e.message); };
    }

    std::optional<LoadAdError> error;
    Deliveries delivered;
};

struct FillCase {
    const char* name;
    double fillRate;
    double errorRate;
    const char* unit;
    int code;  // -1: an ad
};

class FillTest : public PrimaryNetwork, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ALoadAnswersAfterTheLatencyOnTheNetworkThread) {
    const FillCase& c = GetParam();
    // The error rate goes into the settings before configure is called with the fill rate, so both
    // are in place when the load starts.
    settings.errorRate = c.errorRate;
    configure(c.fillRate);
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::load(c.unit, {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<LoadAdError> e) {
        ad = std::move(a);
        error = std::move(e);
        delivered.note("load");
    });
    // Silence at 0.45 and exactly one answer by 0.55 pin the latency from both sides.
    seconds(0.45);
    EXPECT_TRUE(delivered.notes().empty()) << "no answer before the latency";
    seconds(0.1);
    ASSERT_EQ(delivered.notes().size(), 1u);
    EXPECT_FALSE(delivered.anyOnMainThread());
    // An answer carries either an ad or an error, so each branch also checks that the other one is
    // empty.
    if (c.code < 0) {
        ASSERT_TRUE(ad);
        EXPECT_FALSE(error);
        EXPECT_TRUE(ad->canShowAd());
        EXPECT_EQ(ad->getResponseInfo().toString(),
                  "Response ID: R-1, Ad unit: test-unit/interstitial, Ad source: house");
    } else {
        EXPECT_FALSE(ad);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
    }
}

// Rates of 0 and 1 leave nothing to chance. NetworkError sets both to 1.0 and expects code 2, so
// an error wins over a fill; EmptyUnit has rates that would fill, so only the unit can cause its
// code 1.
INSTANTIATE_TEST_SUITE_P(Table, FillTest,
                         ::testing::Values(FillCase{"Filled", 1.0, 0.0, MobileAds::kTestInterstitialUnit, -1},
                                           FillCase{"NoFill", 0.0, 0.0, MobileAds::kTestInterstitialUnit, 3},
                                           FillCase{"NetworkError", 1.0, 1.0,
                                                    MobileAds::kTestInterstitialUnit, 2},
                                           FillCase{"EmptyUnit", 1.0, 0.0, "", 1}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(PrimaryNetwork, InitialisationCompletesAfterTheLatencyOnTheNetworkThread) {
    MobileAds::initialize([this](const MobileAds::InitializationStatus& status) {
        delivered.note(status.ready ? "ready" : "not ready");
    });
    // The flag and the callback are bracketed like a load: not initialised at 0.45, ready by 0.55.
    seconds(0.45);
    EXPECT_FALSE(MobileAds::isInitialized());
    seconds(0.1);
    EXPECT_TRUE(MobileAds::isInitialized());
    EXPECT_EQ(delivered.notes(), (std::vector<std::string>{"ready"}));
    EXPECT_FALSE(delivered.anyOnMainThread());
}

TEST_F(PrimaryNetwork, AShownInterstitialHoldsTheGameUntilItsCloseControlIsTapped) {
    auto ad = load<InterstitialAd>();
    ASSERT_TRUE(ad);
    listen(*ad);
    frames(30);
    // Read just before the show and compared 3.1 seconds later (2.9 + 0.2). Equality means that
    // game time stood still while the ad's own wait for the close control went on.
    const double gameTime = platform::Time::time();
    ad->show();
    // The ad is spent by show itself; no frame has to pass first.
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_TRUE(engine().gameHeld());
    ASSERT_TRUE(engine().find(AdScreen::kFullScreenRoot));
    seconds(2.9);
    EXPECT_FALSE(engine().find(AdScreen::kCloseButton)) << "the close control waits three seconds";
    EXPECT_EQ(delivered.notes(), (std::vector<std::string>{"load", "opened", "impression", "paid 1"}));
    seconds(0.2);
    EXPECT_EQ(platform::Time::time(), gameTime) << "no game time passed under the ad";
    // The hold is already gone when tap returns, while the removal of the root and the "closed"
    // note are checked a frame later.
    ASSERT_TRUE(tap(AdScreen::kCloseButton));
    EXPECT_FALSE(engine().gameHeld());
    frames(1);
    EXPECT_FALSE(engine().find(AdScreen::kFullScreenRoot));
    EXPECT_EQ(delivered.notes().back(), "closed");
    EXPECT_FALSE(delivered.anyOnMainThread());
}

TEST_F(PrimaryNetwork, TappingTheCardIsAClickAndAShownAdCannotBeShownAgain) {
    auto ad = load<InterstitialAd>();
    ASSERT_TRUE(ad);
    listen(*ad);
    ad->show();
    frames(1);
    ASSERT_TRUE(tap("AdCard"));
    // The first show still covers the screen here, yet the expected message is that the ad has
    // already been shown, not that another ad is showing. The ad's own state is thus decided
    // first.
    ad->show();
    frames(10);
    const auto notes = delivered.notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "clicked"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "failed: The ad has already been shown."), notes.end());
}

TEST_F(PrimaryNetwork, OnlyOneFullScreenAdCoversTheScreenAtATime) {
    auto first = load<InterstitialAd>();
    auto second = load<InterstitialAd>();
    ASSERT_TRUE(first && second);
    // Only the second ad is listened to, so the last note cannot come from the one on screen.
    listen(*second);
    first->show();
    second->show();
    frames(1);
    EXPECT_EQ(delivered.notes().back(), "failed: Another full-screen ad is showing.");
    // A refused show does not spend the ad, unlike one that opened.
    EXPECT_TRUE(second->canShowAd()) << "it may still be shown later";
}

TEST_F(PrimaryNetwork, ADestroyedAdRaisesNothingMore) {
    auto ad = load<InterstitialAd>();
    ASSERT_TRUE(ad);
    listen(*ad);
    ad->show();
    // Destroyed straight after show with no frame between, so even "opened" must not arrive. The
    // screen itself stays up: after 4.0 seconds, past the three-second wait, its close control can
    // still be tapped.
    ad->destroy();
    seconds(4.0);
    ASSERT_TRUE(tap(AdScreen::kCloseButton));
    frames(2);
    EXPECT_EQ(delivered.notes(), (std::vector<std::string>{"load"}));
}

// One way to end a rewarded video: how long it is watched, which control is tapped and whether a
// reward is due.
struct RewardCase {
    const char* name;
    double watchSeconds;  // before the tap
    const char* control;
    bool rewarded;
};

class RewardTest : public PrimaryNetwork, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    const RewardCase& c = GetParam();
    auto ad = load<RewardedAd>();
    ASSERT_TRUE(ad);
    listen(*ad);
    // The cast to int drops any fraction of the amount from the note.
    ad->show([this](const Reward& r) {
        delivered.note("reward " + r.type + " " + std::to_string(int(r.amount)));
    });
    seconds(c.watchSeconds);
    ASSERT_TRUE(tap(c.control));
    frames(1);
    const auto notes = delivered.notes();
    // The note joins the type "Rewarded with {0} coins" and the amount 10. The {0} is part of the
    // type as delivered; nothing fills it in.
    const bool got =
        std::find(notes.begin(), notes.end(), "reward Rewarded with {0} coins 10") != notes.end();
    EXPECT_EQ(got, c.rewarded);
    EXPECT_EQ(notes.back(), "closed");
    if (got) {
        EXPECT_EQ(notes[notes.size() - 2], "reward Rewarded with {0} coins 10")
            << "the reward comes before the close";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RewardTest,
                         ::testing::Values(RewardCase{"Skipped", 2.0, AdScreen::kSkipButton, false},
                                           RewardCase{"Watched", 6.1, AdScreen::kCloseButton, true}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(PrimaryNetwork, ABannerStripSitsAtItsCornerUntilHiddenDismissedOrDestroyed) {
    auto view =
        std::make_shared<BannerView>(MobileAds::kTestBannerUnit, kStandardBanner, AdPosition::BottomRight);
    view->onBannerAdLoaded += [this] { delivered.note("loaded"); };
    view->onAdClicked += [this] { delivered.note("clicked"); };
    view->loadAd({{"vexil-admob-sample"}});
    frames(1);
    EXPECT_FALSE(engine().find("AdBannerBottomRight"));
    seconds(0.5);
    platform::GameObject* strip = engine().find("AdBannerBottomRight");
    ASSERT_TRUE(strip);
    // On a 1280 by 720 screen the strip starts at x = 1280 - 320 = 960 and y = 720 - 50 = 670, so
    // y is counted from the top.
    const platform::ui::Rect r = strip->getComponent<platform::ui::UiRect>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 1280.0f - 320.0f);
    EXPECT_FLOAT_EQ(r.y, 720.0f - 50.0f);
    EXPECT_FLOAT_EQ(r.width, 320.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
    EXPECT_FALSE(engine().gameHeld()) << "a banner does not hold the game";

    ASSERT_TRUE(tap("AdBannerBottomRight"));
    frames(1);
    EXPECT_EQ(delivered.notes(), (std::vector<std::string>{"loaded", "clicked"}));

    view->hide();
    frames(2);
    EXPECT_FALSE(engine().find("AdBannerBottomRight"));
    // After hide, show alone brings the strip back, with no new load.
    view->show();
    frames(1);
    ASSERT_TRUE(engine().find("AdBannerBottomRight"));

    // Dismissal is the player's own act and lasts until another ad fills, which the next loadAd
    // provides.
    ASSERT_TRUE(tap(AdScreen::kBannerDismiss));
    frames(1);
    EXPECT_FALSE(engine().find("AdBannerBottomRight")) << "dismissed until the next fill";
    view->loadAd({});
    seconds(0.6);
    EXPECT_TRUE(engine().find("AdBannerBottomRight"));

    view->destroy();
    // The three notes are loaded, clicked, loaded. The dismiss tap added no click, and a fourth
    // note would mean that this load was answered.
    view->loadAd({});
    seconds(0.6);
    EXPECT_FALSE(engine().find("AdBannerBottomRight"));
    EXPECT_EQ(delivered.notes().size(), 3u) << "a destroyed view loads nothing";
}

}  // namespace
