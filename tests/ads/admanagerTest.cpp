/*
 * Tests the facade that game code calls for ads: its flags pick the network, and its banner calls
 * are passed on to the ad component. Each test creates the ad component as well, since the facade
 * shows nothing by itself. The log tells which network was asked, because each one writes its own
 * line when a show is requested.
 */
#include <string>
#include <vector>

#include "AdsTest.h"
#include "ads/AdmobAds.h"
#include "ads/admanager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

using Lines = std::vector<std::string>;

namespace {

const char* const kNotReadyAtTheMoment = "Interstitial ad not ready at the moment! Please try again later!";

// The two flags are copied onto the facade; the lines are those written during the call itself.
struct InterCase {
    const char* name;
    bool admobFirst;
    bool vexilFirst;
    bool secondaryReady;  // else only the primary network has its ads
    Lines lines;
};

class PriorityTest : public AdsTest, public ::testing::WithParamInterface<InterCase> {};

TEST_P(PriorityTest, TheFlagsChooseWhichNetworkTheInterstitialIsTriedOnFirst) {
    const InterCase& c = GetParam();
    createAds();
    auto* facade = engine().createObject("admanager")->addComponent<admanager>();
    facade->AdmobPriorityInter = c.admobFirst;
    facade->VexilPriorityInter = c.vexilFirst;
    if (c.secondaryReady) {
        untilSecondaryLoaded();
    } else {
        untilPrimaryLoaded();
    }
    // Start-up lines are dropped here. No frame runs between the call and the next read, so later
    // callback lines, such as the one for opened content, do not appear in the table.
    newLines();
    facade->ShowGenericVideoAd();
    EXPECT_EQ(newLines(), c.lines);
}

// With both flags set the primary network wins and only one show is requested. Secondary first
// without a ready SDK ends at the primary's ad. With no flag nothing is tried, although both
// networks have ads.
INSTANTIATE_TEST_SUITE_P(
    Table, PriorityTest,
    ::testing::Values(InterCase{"PrimaryFirstAndReady", true, false, false, {"Showing interstitial ad."}},
                      InterCase{"PrimaryFirstBothFlags", true, true, false, {"Showing interstitial ad."}},
                      InterCase{"SecondaryFirstAndReady", false, true, true, {"testing"}},
                      InterCase{"SecondaryFirstNotReady", false, true, false, {"Showing interstitial ad."}},
                      InterCase{"NoFlag", false, false, true, {}}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(AdsTest, PrimaryFirstWithoutItsAdFallsBackToTheGamesEntryPoint) {
    createAds();
    auto* facade = engine().createObject("admanager")->addComponent<admanager>();
    facade->AdmobPriorityInter = true;
    newLines();
    facade->ShowGenericVideoAd();
    // No frame has run, so the primary network has no ad yet. The facade then goes through the
    // component's showVexilInterstitialAd, which asks for a load and reports that nothing is
    // ready.
    EXPECT_EQ(newLines(), (Lines{"Loading the interstitial ad.", "Interstitial ad is not ready yet.",
                                 kNotReadyAtTheMoment}));
}

TEST_F(AdsTest, BothRewardedFlagsAskForTwoShowsAndStoreTheRewardKey) {
    createAds();
    auto* facade = engine().createObject("admanager")->addComponent<admanager>();
    facade->VexilPriorityRewarded = true;
    facade->AdmobPriorityRewarded = true;
    untilSecondaryLoaded();
    newLines();
    // Unlike the interstitial flags, the two rewarded flags do not exclude each other: one call
    // asks both networks. The argument 3 is what ends up under "RewardKey".
    facade->ShowRewardedVideAdGeneric(3);
    frames(2);
    EXPECT_EQ(platform::Prefs::getInt("RewardKey"), 3);
    // The secondary network covers the screen first; the primary's show then
    // cannot open.
    EXPECT_EQ(newLines(),
              (Lines{"vexil ads is running",
                     "Rewarded ad failed to open full screen content with error : Error 6: Another "
                     "full-screen ad is showing."}));
}

TEST_F(AdsTest, TheFacadeIsASingletonAndForwardsTheBannerCalls) {
    AdmobAds& a = createAds();
    auto* facade = engine().createObject("admanager")->addComponent<admanager>();
    // A second facade removes itself, as a second ad component does; the frame below lets that
    // take effect before the count.
    engine().createObject("admanager")->addComponent<admanager>();
    frames(1);
    EXPECT_EQ(admanager::instance.get(), facade);
    EXPECT_EQ(engine().findObjectsOfType<admanager>().size(), 1u);
    facade->showbannerbottomLeft();
    facade->showbannerbottomRight();
    facade->showbannerTopLeft();
    facade->showbannerTopRight();
    // Forwarded like the others, but the component leaves its box slot empty, so the slot is
    // expected to be null.
    facade->showBoxBanner(4);
    EXPECT_TRUE(a.bannerAdBottomLeft && a.bannerAdBottomRight && a.bannerAdTopLeft && a.bannerAdTopRight);
    EXPECT_FALSE(a.BannerAdBox);
    facade->hideBottomLeftBanner();
    facade->hideBottomRightBanner();
    facade->hideTopLeftBanner();
    facade->hideTopRightBanner();
    facade->hideBoxBanner();
    EXPECT_FALSE(a.bannerAdBottomLeft || a.bannerAdBottomRight || a.bannerAdTopLeft || a.bannerAdTopRight);
}

}  // namespace
