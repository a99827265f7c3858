/*
 * Drives the ad component on local ad networks and judges it mostly by the exact log lines it
 * writes, together with whether a full-screen ad holds the game and what is stored in Prefs. A
 * typical test creates the component, runs frames until the wanted network has its ads, drains the
 * log with newLines(), makes a call and compares the lines that follow. The drain has to come
 * before the call, or start-up lines would be taken for its result. Table-driven suites cover the
 * choice of network, the ads-disabled switch and the end of a secondary show.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AdsTest.h"
#include "ads/AdmobAds.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/VexilAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

using platform::Prefs;
using Lines = std::vector<std::string>;

namespace {

const char* const kNotReadyAtTheMoment = "Interstitial ad not ready at the moment! Please try again later!";

// Searching backwards from position 0 can match only at the very start, so a prefix that occurs
// later in the line does not count.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(AdsTest, TheFirstComponentIsTheSingletonSurvivingLoadsAndALaterOneRemovesItsObject) {
    // The scene brings an AdmobAds of its own, so loading it creates the second component while
    // the first one is still alive.
    engine().scenes().registerScene({"WithAds",
                                     1,
                                     [](platform::Engine& e, const std::shared_ptr<void>&) {
                                         e.createObject("AdmobAds")->addComponent<AdmobAds>();
                                     },
                                     {}});
    AdmobAds& first = createAds();
    EXPECT_EQ(AdmobAds::instance.get(), &first);
    EXPECT_TRUE(AdmobAds::initialized) << "set at once, before either network answers";
    EXPECT_TRUE(engine().scenes().loadSceneNow("WithAds"));
    // The extra object is gone only after a frame has run, so the count of components is taken
    // after it.
    frames(1);
    EXPECT_EQ(AdmobAds::instance.get(), &first);
    EXPECT_EQ(engine().findObjectsOfType<AdmobAds>().size(), 1u);
}

// Both networks start with the component; each answer is handled once, with
// no retry of anything.
TEST_F(AdsTest, StartingUpLoadsTheInterstitialTheRewardedAdAndThePlacementsOnce) {
    createAds();
    seconds(30.0);
    // The order follows the networks' clock: the primary network's two requests, their answers 0.5
    // s later, then the secondary SDK at 1.5 s. The placements that load after that add no line
    // when they succeed. The 30 s wait leaves ample time for a repeated request to show up as an
    // extra line.
    EXPECT_EQ(newLines(),
              (Lines{"Loading the interstitial ad.", "Loading the rewarded ad.",
                     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line in two parts
                     "Interstitial ad loaded with response : Response ID: R-1, Ad unit: "
                     "test-unit/interstitial, Ad source: house",
                     "Rewarded ad loaded with response : Response ID: R-2, Ad unit: test-unit/rewarded, "
                     "Ad source: house",
                     "Vexil Ads initialization Completed"}));
    EXPECT_TRUE(ads().interstitial && ads().rewardedAd);
}

TEST_F(AdsTest, FailedLoadsAreLoggedAndNeverRetried) {
    // Set before the component exists, because its start already leads to the loads that must fail
    // here.
    configure(0.0);
    createAds();
    seconds(30.0);
    const Lines lines = newLines();
    const char* const noFill = "No fill: no ad to show for this request.";
    EXPECT_EQ(lines,
              (Lines{"Loading the interstitial ad.", "Loading the rewarded ad.",
                     std::string("interstitial ad failed to load an ad with error : Error 3: ") + noFill,
                     std::string("Rewarded ad failed to load an ad with error : Error 3: ") + noFill,
                     "Vexil Ads initialization Completed",
                     std::string("Vexil Ads loading failed Android_Rewarded NO_FILL ") + noFill,
                     std::string("Vexil Ads loading failed Android_Interstitial NO_FILL ") + noFill}));
    const auto errors = platform::Log::entries();
    // The prefix "Vexil Ads" also matches the line about the completed initialization, so that one
    // is expected at error level too. The primary network's "Rewarded ad failed" line matches
    // neither prefix and its level is not checked.
    for (const auto& e : errors) {
        if (startsWith(e.text, "interstitial ad failed") || startsWith(e.text, "Vexil Ads")) {
            EXPECT_EQ(e.level, platform::Log::Level::Error) << e.text;
        }
    }
}

enum class Until { Start, PrimaryLoaded, SecondaryLoaded };

// One row: how far the networks have come before the call, the exact lines the call must cause
// within five frames, and whether a full-screen ad then holds the game.
struct RouteCase {
    const char* name;
    Until until;
    Lines lines;
    bool shown;
};

class RouteTest : public AdsTest, public ::testing::WithParamInterface<RouteCase> {};

// The secondary network is tried first once its SDK is ready, loaded or not;
// before that the primary one.
TEST_P(RouteTest, TheInterstitialGoesToTheSecondaryNetworkOnceItIsReady) {
    const RouteCase& c = GetParam();
    createAds();
    // Until::Start matches neither condition, so in that row the call comes before either network
    // has answered.
    if (c.until == Until::PrimaryLoaded) untilPrimaryLoaded();
    if (c.until == Until::SecondaryLoaded) untilSecondaryLoaded();
    newLines();
    ads().showVexilInterstitialAd();
    // The line about opened content arrives through the network's callback and not within the call
    // itself, so a few frames must pass before the log is read.
    frames(5);
    EXPECT_EQ(newLines(), c.lines);
    EXPECT_EQ(engine().gameHeld(), c.shown);
}

// In the first row "Loading the interstitial ad." comes from the call itself: showing without a
// loaded ad first asks for one, and the start-up request is not due until 0.5 s. In the last row
// "testing" stands alone, which shows that the primary network was not asked as well.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteTest,
    ::testing::Values(RouteCase{"NothingLoadedYet",
                                Until::Start,
                                {"Loading the interstitial ad.", "Interstitial ad is not ready yet.",
                                 kNotReadyAtTheMoment},
                                false},
                      RouteCase{"PrimaryLoaded",
                                Until::PrimaryLoaded,
                                {"Showing interstitial ad.", kNotReadyAtTheMoment,
                                 "Interstitial ad full screen content opened."},
                                true},
                      RouteCase{"SecondaryLoaded", Until::SecondaryLoaded, {"testing"}, true}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(AdsTest, OnceTheSecondaryNetworkIsReadyAnUnloadedPlacementShowsNothingAndNothingElseIsTried) {
    createAds();
    while (!platform::ads::VexilAds::isInitialized()) frames(1);
    // The primary ad must be showable at this point, otherwise the missing fall-back below would
    // prove nothing.
    ASSERT_TRUE(ads().interstitial && ads().interstitial->canShowAd());
    newLines();
    ads().showVexilInterstitialAd();
    // The placement arrives 0.5 s after the SDK is ready. Waiting 1 s therefore also shows that
    // the earlier call does not open the ad late, once it has loaded.
    seconds(1.0);
    EXPECT_EQ(newLines(), (Lines{"testing"}));
    EXPECT_FALSE(engine().gameHeld());
    EXPECT_TRUE(ads().interstitial->canShowAd()) << "no fall-back to the primary network";
}

TEST_F(AdsTest, ClosingAPrimaryInterstitialLoadsTheNextOneBeforeLoggingTheClose) {
    createAds();
    untilPrimaryLoaded();
    // Taken before the show because the component's own slot is emptied on close, and the old ad
    // must still be reachable to ask whether it was destroyed.
    const auto shown = ads().interstitial;
    ads().ShowAdmobInterstitialAd();
    seconds(0.5);
    // Drops the lines about showing and opening, so that the comparison below sees just what the
    // close causes.
    newLines();
    closeFullScreenAd();
    EXPECT_EQ(newLines(),
              (Lines{"Loading the interstitial ad.", "Interstitial ad full screen content closed."}));
    EXPECT_TRUE(shown->destroyed()) << "the shown ad is destroyed by the reload";
    // The slot stays null between the new request and its answer. The answer takes 0.5 s, which
    // the 0.6 s below covers.
    EXPECT_EQ(ads().interstitial, nullptr);
    seconds(0.6);
    ASSERT_TRUE(ads().interstitial);
    EXPECT_TRUE(ads().interstitial->canShowAd());
}

TEST_F(AdsTest, ThePaidEventGivesTheValueInMicrosAndTheCurrency) {
    createAds();
    untilPrimaryLoaded();
    ads().ShowAdmobInterstitialAd();
    seconds(0.5);
    const Lines lines = newLines();
    const auto paid = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return startsWith(l, "Interstitial ad paid ");
    });
    // Stops the test here if the line is missing, since paid would then be the end iterator and
    // must not be dereferenced.
    ASSERT_NE(paid, lines.end());
    // The prefix "Interstitial ad paid " has 21 characters and the ending " USD." has 5. For
    // "Interstitial ad paid 1200 USD.", 30 characters long, this keeps 30 - 21 - 5 = 4 characters
    // from position 21: "1200".
    const std::string middle = paid->substr(21, paid->size() - 21 - 5);
    EXPECT_EQ(paid->substr(paid->size() - 5), " USD.");
    // all_of is true for an empty range, so a missing number has to be ruled out separately.
    EXPECT_FALSE(middle.empty());
    EXPECT_TRUE(std::all_of(middle.begin(), middle.end(), ::isdigit)) << *paid;
}

// What the ads-disabled switch stops: only the game's interstitial entry point.
struct SwitchCase {
    const char* name;
    std::function<void(AdmobAds&)> call;
    // The first lines expected after the call; whatever the log holds beyond them is not compared.
    Lines lines;
    bool covers;  // a full-screen ad shows
};

class RemoveAdsTest : public AdsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RemoveAdsTest, RemoveAdsOneStopsOnlyTheInterstitialEntryPoint) {
    const SwitchCase& c = GetParam();
    createAds();
    untilSecondaryLoaded();
    // Written after both networks have loaded, so a call that shows nothing was stopped by the
    // switch and not by a missing ad.
    Prefs::setInt(progress::keys::RemoveAds, 1);
    newLines();
    c.call(ads());
    // Long enough for the banner's answer, which comes 0.5 s after its request.
    seconds(0.7);
    const Lines lines = newLines();
    // Cuts the log to the length of the expected list; min keeps the end iterator in range when
    // fewer lines were written. An empty expected list compares equal to any log, so for
    // "GameInterstitial" the gameHeld() check decides.
    EXPECT_EQ(Lines(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), c.lines.size()))),
              c.lines);
    EXPECT_EQ(engine().gameHeld(), c.covers);
}

// The banner's answer carries R-5 because response numbers run on across loads: R-1 and R-2 go to
// the primary network's two ads at start, and the two placements are loaded before the banner too.
// Another load at start-up would shift this number.
INSTANTIATE_TEST_SUITE_P(Table, RemoveAdsTest,
                         ::testing::Values(SwitchCase{"GameInterstitial",
                                                      [](AdmobAds& a) { a.showVexilInterstitialAd(); },
                                                      {},
                                                      false},
                                           SwitchCase{"PrimaryInterstitial",
                                                      [](AdmobAds& a) { a.ShowAdmobInterstitialAd(); },
                                                      {"Showing interstitial ad."},
                                                      true},
                                           SwitchCase{"SecondaryRewarded",
                                                      [](AdmobAds& a) { a.ShowVexilRewardedVideo(); },
                                                      {"vexil ads is running"},
                                                      true},
                                           SwitchCase{"Banner",
                                                      [](AdmobAds& a) { a.reqBannerAdBottomRight(); },
                                                      {"Creating banner view", "Loading banner ad.",
                                                       "Banner view loaded an ad with response : "
                                                       "Response ID: R-5, Ad unit: test-unit/banner, Ad "
                                                       "source: house"},
                                                      false}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(AdsTest, CanShowAdsIsTrueExactlyWhenRemoveAdsIsAbsentOrZero) {
    AdmobAds& a = createAds();
    EXPECT_TRUE(a.CanShowAds());
    // Any value other than 0 turns ads off, negative ones included. The check before the loop
    // covers the key that was never written.
    for (const auto& [stored, can] :
         std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {7, false}, {-1, false}}) {
        Prefs::setInt("RemoveAds", stored);
        EXPECT_EQ(a.CanShowAds(), can) << stored;
    }
    a.RemoveAds(false);
    // The default of -5 tells a stored 0 from an absent key, which would otherwise read the same.
    EXPECT_EQ(Prefs::getInt("RemoveAds", -5), 0);
    EXPECT_TRUE(a.CanShowAds());
    a.RemoveAds(true);
    EXPECT_EQ(Prefs::getInt("RemoveAds"), 1);
}

TEST_F(AdsTest, RemovingAdsDestroysTheFourCornerBannersAndNotTheBox) {
    AdmobAds& a = createAds();
    a.reqBannerAdBottomLeft();
    a.reqBannerAdBottomRight();
    a.reqBannerAdTopLeft();
    a.reqBannerAdTopRight();
    a.reqBannerAdBox();
    // Banner answers take 0.5 s, and the strips looked up below exist only once the banners have
    // loaded.
    seconds(0.6);
    // Holds the four views themselves, so that destroyed() can still be asked after RemoveAds has
    // emptied the component's slots.
    const auto views = {a.bannerAdBottomLeft, a.bannerAdBottomRight, a.bannerAdTopLeft, a.bannerAdTopRight};
    for (const char* strip :
         {"AdBannerBottomLeft", "AdBannerBottomRight", "AdBannerTopLeft", "AdBannerTopRight"})
        EXPECT_TRUE(engine().find(strip)) << strip;
    a.RemoveAds(true);
    frames(2);
    EXPECT_FALSE(a.bannerAdBottomLeft || a.bannerAdBottomRight || a.bannerAdTopLeft || a.bannerAdTopRight);
    for (const auto& view : views) EXPECT_TRUE(view->destroyed());
    for (const char* strip :
         {"AdBannerBottomLeft", "AdBannerBottomRight", "AdBannerTopLeft", "AdBannerTopRight"})
        EXPECT_FALSE(engine().find(strip)) << strip;
    // The box slot is null without any removal, because reqBannerAdBox puts nothing into it.
    EXPECT_EQ(a.BannerAdBox, nullptr);
}

// A watched rewarded ad grants nothing: every saved key stays as it was.
TEST_F(AdsTest, ARewardedAdWatchedToTheEndOnEitherNetworkChangesNoGameState) {
    struct Case {
        const char* name;
        void (AdmobAds::*show)();
        const char* line;
    };
    AdmobAds& a = createAds();
    untilSecondaryLoaded();
    // A balance other than zero makes both an added reward and a reset visible.
    Prefs::setInt(progress::keys::Coins, 250);
    for (const Case& c : {Case{"primary", &AdmobAds::showAdmobRewardedVideoAd, "Rewarded with 10 coins"},
                          Case{"secondary", &AdmobAds::ShowVexilRewardedVideo, "Load Vexil Reward"}}) {
        // Each key is recorded as present or absent along with its value, so a key newly written
        // with its default value counts as a change as well.
        std::vector<std::pair<bool, int>> before;
        for (const char* key : progress::keys::all)
            before.emplace_back(Prefs::hasKey(key), Prefs::getInt(key));
        newLines();
        (a.*c.show)();
        ASSERT_TRUE(engine().gameHeld()) << c.name;
        // The ad has to run this long before it is closed to count as watched; the reward line
        // expected below depends on it.
        seconds(6.2);
        closeFullScreenAd();
        const Lines lines = newLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.name;
        std::vector<std::pair<bool, int>> after;
        for (const char* key : progress::keys::all)
            after.emplace_back(Prefs::hasKey(key), Prefs::getInt(key));
        EXPECT_EQ(after, before) << c.name;
        // Gives the reload after the close its 0.5 s, so the next network's round does not start
        // in the middle of it.
        seconds(0.6);
    }
}

struct CompletionCase {
    const char* placement;
    platform::ads::VexilAdsShowCompletionState state;
    Lines lines;
};

class CompletionTest : public AdsTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, AFinishedSecondaryShowLogsHowItEndedAndReloadsItsPlacement) {
    const CompletionCase& c = GetParam();
    // Calls the completion callback directly, with no show before it, so each state and placement
    // can be tried without playing an ad.
    createAds().OnVexilAdsShowComplete(c.placement, c.state);
    EXPECT_EQ(newLines(), c.lines);
}

using State = platform::ads::VexilAdsShowCompletionState;
// State and placement act independently. Completed adds no line about the ending, while Skipped
// and Unknown each have their own. The reload goes by the placement's name, so "Elsewhere" gets
// its skip line but no load.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletionTest,
    ::testing::Values(
        CompletionCase{"Android_Interstitial", State::Completed, {"Load Vexil Inter"}},
        CompletionCase{"Android_Interstitial",
                       State::Skipped,
                       {"The Android_Interstitial did not finish due to skip.", "Load Vexil Inter"}},
        CompletionCase{"Android_Rewarded",
                       State::Unknown,
                       {"The Android_Rewarded did not finish due to an Unknown error.", "Load Vexil Reward"}},
        CompletionCase{"Android_Rewarded", State::Completed, {"Load Vexil Reward"}},
        CompletionCase{"Elsewhere", State::Skipped, {"The Elsewhere did not finish due to skip."}}));

// No frame runs between creation and the two calls, so neither network has answered yet.
TEST_F(AdsTest, RewardedVideoOfTheSecondaryNetworkWaitsForItsSdk) {
    AdmobAds& a = createAds();
    a.ShowVexilRewardedVideo();
    EXPECT_EQ(newLines(), (Lines{"Rewarded video is not ready at the moment! Please try again later!"}));
    a.showAdmobRewardedVideoAd();  // nothing loaded: nothing at all
    EXPECT_TRUE(newLines().empty());
}

TEST_F(AdsTest, TheBannerRoutineShowsTheSecondaryBannerOnceReadyAndWaitsInGameTime) {
    struct Case {
        const char* name;
        int removeAds;
        bool banner;
    };
    for (const Case& c : {Case{"ads on", 0, true}, Case{"ads off", 1, false}}) {
        // Each case needs networks that have not started yet. The old engine goes first, then the
        // networks are shut down, and only then is a new engine made. Prefs stay installed
        // throughout, which is why RemoveAds is written in both cases.
        engine_.reset();
        platform::ads::AdNetworks::shutdown();
        engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{});
        Prefs::setInt(progress::keys::RemoveAds, c.removeAds);
        AdmobAds& a = createAds();
        platform::Time::setTimeScale(0.0f);
        a.startRoutine(a.ShowBannerWhenInitialized(), "ShowBannerWhenInitialized");
        // By 3 s the secondary SDK (1.5 s) and its placements (2 s) are ready, so in the "ads on"
        // case only the routine's own wait can still hold the banner back.
        seconds(3.0);
        EXPECT_FALSE(engine().find("AdBannerBottom")) << c.name << ": its wait stands still at time scale 0";
        platform::Time::setTimeScale(1.0f);
        // With the time scale back at 1 the routine's wait runs out within 1.2 s, and RemoveAds
        // alone then decides whether the banner appears.
        seconds(1.2);
        EXPECT_EQ(engine().find("AdBannerBottom") != nullptr, c.banner) << c.name;
    }
}

}  // namespace
