/*
 * Checks the second network through its static calls: initialise, load a placement, then show it.
 * One listener serves all three stages and turns each callback into a line of text, so a test can
 * compare a whole sequence at once. Initialisation has to finish before a load can succeed, and a
 * load before a show; each failure names the stage that was not reached.
 */
#include <memory>
#include <string>

#include "platform/ads/AdScreen.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/Engine.h"
#include "support/AdNetworkTest.h"

using namespace platform::ads;

namespace {

// Notes every call, with the codes' names.
class Listener : public IVexilAdsInitializationListener,
                 public IVexilAdsLoadListener,
                 public IVexilAdsShowListener {
public:
    void OnInitializationComplete() override { calls.note("ready"); }
    // The message is part of this note, while the load and show failures below drop theirs and are
    // compared by code name alone.
    void OnInitializationFailed(VexilAdsInitializationError e, const std::string& m) override {
        calls.note("init failed " + std::string(name(e)) + " " + m);
    }
    void OnVexilAdsAdLoaded(const std::string& p) override { calls.note("loaded " + p); }
    void OnVexilAdsFailedToLoad(const std::string& p, VexilAdsLoadError e, const std::string&) override {
        calls.note("load failed " + p + " " + std::string(name(e)));
    }
    void OnVexilAdsShowFailure(const std::string& p, VexilAdsShowError e, const std::string&) override {
        calls.note("show failed " + p + " " + std::string(name(e)));
    }
    void OnVexilAdsShowStart(const std::string& p) override { calls.note("start " + p); }
    void OnVexilAdsShowClick(const std::string& p) override { calls.note("click " + p); }
    void OnVexilAdsShowComplete(const std::string& p, VexilAdsShowCompletionState s) override {
        calls.note("complete " + p + " " + std::string(name(s)));
    }
    Deliveries calls;
};

class SecondaryNetwork : public AdNetworkTest {
protected:
    std::vector<std::string> calls() const { return listener->calls.notes(); }
    // Waits 1.6 seconds, past the three latencies of initialisation, so the answer is already
    // noted when this returns, be it ready or failed.
    void initialize(const std::string& gameId = "1234") {
        VexilAds::initialize(gameId, false, listener);
        seconds(1.6);
    }
    // One listener lasts for the whole test, so its notes pile up over repeated calls.
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(SecondaryNetwork, InitialisationTakesThreeLatenciesAndAnswersOnTheNetworkThread) {
    VexilAds::initialize("1234", false, listener);
    // Three latencies of about 0.5 make 1.5 seconds: nothing may be heard at 1.45, and the answer
    // must be in by 1.55.
    seconds(1.45);
    EXPECT_FALSE(VexilAds::isInitialized());
    EXPECT_TRUE(calls().empty());
    seconds(0.1);
    EXPECT_TRUE(VexilAds::isInitialized());
    EXPECT_EQ(calls(), (std::vector<std::string>{"ready"}));
    EXPECT_FALSE(listener->calls.anyOnMainThread());
}

TEST_F(SecondaryNetwork, InitialisationFailsForAnEmptyGameIdOrAtTheFailureRate) {
    initialize("");
    EXPECT_FALSE(VexilAds::isInitialized());
    settings.initFailureRate = 1.0;
    // Shutdown and a new configure separate the two attempts, so the second one runs under the
    // failure rate of 1.0. The listener is kept, and its list therefore holds both failures in
    // order.
    VexilAds::shutdown();
    configure(1.0);
    initialize();
    EXPECT_FALSE(VexilAds::isInitialized());
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"init failed INVALID_ARGUMENT Game id is empty.",
                                        "init failed INTERNAL_ERROR The ad service did not answer."}));
}

// One path to a show: which steps are taken, the fill rate, and the calls wanted, without the
// leading "ready".
struct ShowCase {
    const char* name;
    bool initialise;
    bool load;
    double fillRate;
    std::vector<std::string> want;
};

class ShowTest : public SecondaryNetwork, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, APlacementShowsOnlyOnceLoaded) {
    const ShowCase& c = GetParam();
    configure(c.fillRate);
    if (c.initialise) initialize();
    if (c.load) VexilAds::load("Android_Interstitial", listener);
    // Outlasts the load latency, so the show below meets a settled result.
    seconds(0.6);
    VexilAds::show("Android_Interstitial", listener);
    frames(5);
    std::vector<std::string> got = calls();
    // Initialised rows begin with "ready"; dropping it lets want list only the load and show
    // calls.
    if (!got.empty() && got.front() == "ready") got.erase(got.begin());
    EXPECT_EQ(got, c.want);
    // The game is held exactly when the show started, which is the Loaded row; a refused show must
    // leave it running.
    EXPECT_EQ(engine().gameHeld(), got.back() == "start Android_Interstitial");
}

// Each row stops at a different step. Without initialisation the load and the show fail with codes
// of their own; a missing load and an unfilled one both end in NOT_READY.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowTest,
    ::testing::Values(
        ShowCase{"NotInitialised",
                 false,
                 true,
                 1.0,
                 {"load failed Android_Interstitial INITIALIZE_FAILED",
                  "show failed Android_Interstitial NOT_INITIALIZED"}},
        ShowCase{"NotLoaded", true, false, 1.0, {"show failed Android_Interstitial NOT_READY"}},
        ShowCase{"NoFill",
                 true,
                 true,
                 0.0,
                 {"load failed Android_Interstitial NO_FILL", "show failed Android_Interstitial NOT_READY"}},
        ShowCase{"Loaded", true, true, 1.0, {"loaded Android_Interstitial", "start Android_Interstitial"}}),
    [](const auto& item) { return std::string(item.param.name); });

struct EndCase {
    const char* name;
    const char* placement;
    double watchSeconds;
    const char* control;
    const char* state;
};

class EndTest : public SecondaryNetwork, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, AShowEndsAsThePlayerEndsIt) {
    const EndCase& c = GetParam();
    initialize();
    VexilAds::load(c.placement, listener);
    seconds(0.6);
    VexilAds::show(c.placement, listener);
    seconds(c.watchSeconds);
    ASSERT_TRUE(tap(c.control));
    frames(1);
    EXPECT_EQ(calls().back(), std::string("complete ") + c.placement + " " + c.state);
    EXPECT_FALSE(engine().gameHeld());
    // Shown once; it must be loaded again.
    VexilAds::show(c.placement, listener);
    frames(1);
    EXPECT_EQ(calls().back(), std::string("show failed ") + c.placement + " NOT_READY");
}

// SKIPPED comes only from the skip control, tapped here at 1.0 second. An interstitial closed at
// 3.1 seconds and a rewarded video closed at 6.1 both count as COMPLETED.
INSTANTIATE_TEST_SUITE_P(Table, EndTest,
                         ::testing::Values(EndCase{"InterstitialClosed", "Android_Interstitial", 3.1,
                                                   AdScreen::kCloseButton, "COMPLETED"},
                                           EndCase{"RewardedWatched", "Android_Rewarded", 6.1,
                                                   AdScreen::kCloseButton, "COMPLETED"},
                                           EndCase{"RewardedSkipped", "Android_Rewarded", 1.0,
                                                   AdScreen::kSkipButton, "SKIPPED"}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(SecondaryNetwork, TheBannerShowsAtTheBottomCentreUntilHidden) {
    initialize();
    // No load is called first: showBanner fetches the ad itself, hence the wait of 0.6 seconds
    // before the strip is looked for.
    VexilAds::showBanner("banner");
    seconds(0.6);
    ASSERT_TRUE(engine().find("AdBannerBottom"));
    VexilAds::hideBanner();
    frames(2);
    EXPECT_FALSE(engine().find("AdBannerBottom"));
}

}  // namespace
