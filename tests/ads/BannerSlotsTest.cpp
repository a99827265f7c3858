/*
 * Checks the component's banner slots: a request fills a slot and loads it, a hide destroys the
 * view and empties it. The four corners behave alike, so one table of member pointers runs the
 * same tests on each of them, while the box slot has a test of its own because it stays empty.
 * Results are read from the slot itself, from the log and from the "AdBanner..." object that
 * stands for a visible strip. That object appears only after the load is answered.
 */
#include <string>
#include <vector>

#include "AdsTest.h"
#include "ads/AdmobAds.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using Lines = std::vector<std::string>;
using platform::Log;

namespace {

// One corner described by pointers to its request, its hide and its slot, so that a test can reach
// all three without knowing which corner it has.
struct SlotCase {
    const char* name;
    void (AdmobAds::*request)();
    void (AdmobAds::*hide)();
    std::shared_ptr<platform::ads::BannerView> AdmobAds::*slot;
    platform::ads::AdPosition position;
    bool logsCreation;
};

// BottomLeft is the one corner whose request does not log "Creating banner view"; the expected
// lines are built from that flag.
const SlotCase kCorners[] = {
    {"BottomLeft", &AdmobAds::reqBannerAdBottomLeft, &AdmobAds::hideBannerBottomLeft,
     &AdmobAds::bannerAdBottomLeft, platform::ads::AdPosition::BottomLeft, false},
    {"BottomRight", &AdmobAds::reqBannerAdBottomRight, &AdmobAds::hideBannerBottomRight,
     &AdmobAds::bannerAdBottomRight, platform::ads::AdPosition::BottomRight, true},
    {"TopLeft", &AdmobAds::reqBannerAdTopLeft, &AdmobAds::hideBannerTopLeft, &AdmobAds::bannerAdTopLeft,
     platform::ads::AdPosition::TopLeft, true},
    {"TopRight", &AdmobAds::reqBannerAdTopRight, &AdmobAds::hideBannerTopRight, &AdmobAds::bannerAdTopRight,
     platform::ads::AdPosition::TopRight, true},
};

class CornerTest : public AdsTest, public ::testing::WithParamInterface<SlotCase> {};

// A request makes the view once (320 x 50 at the slot's anchored position)
// and loads it; a hide destroys it, and the next request makes a fresh one.
TEST_P(CornerTest, ARequestFillsTheSlotAndAHideEmptiesIt) {
    const SlotCase& c = GetParam();
    AdmobAds& a = createAds();
    (a.*c.request)();
    // This copy keeps the view alive after the hide. It allows the destroyed() check, and it also
    // means the fresh view cannot get the same address, so the inequality at the end is reliable.
    const auto first = a.*c.slot;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position(), c.position);
    EXPECT_EQ(first->size().width, 320);
    EXPECT_EQ(first->size().height, 50);
    EXPECT_EQ(first->adUnitId(), "test-unit/banner");
    Lines want;
    if (c.logsCreation) want.push_back("Creating banner view");
    want.push_back("Loading banner ad.");
    EXPECT_EQ(newLines(), want);
    seconds(0.6);
    EXPECT_TRUE(engine().find(std::string("AdBanner") + c.name));

    (a.*c.hide)();
    EXPECT_EQ(a.*c.slot, nullptr);
    EXPECT_TRUE(first->destroyed());
    // The slot is empty at once, but the strip's object is looked for only after frames have run.
    frames(2);
    EXPECT_FALSE(engine().find(std::string("AdBanner") + c.name));
    (a.*c.request)();
    EXPECT_NE(a.*c.slot, first) << "a fresh view after a hide";
}

// Each request subscribes the slot's handlers once more: n requests before
// the answers give n loads heard n times each.
TEST_P(CornerTest, ABannerRequestedAgainReusesItsViewAndRepeatsEveryEventLine) {
    const SlotCase& c = GetParam();
    for (const int requests : {1, 2, 3}) {
        AdmobAds& a = createAds();
        for (int i = 0; i < requests; ++i) (a.*c.request)();
        seconds(1.0);
        // With 3 requests there are 3 loads and 3 subscriptions of each handler, so 3 x 3 = 9
        // lines are expected, against 1 for a single request.
        const std::size_t heard = static_cast<std::size_t>(requests) * static_cast<std::size_t>(requests);
        std::size_t loaded = 0;
        for (const std::string& line : Log::lines()) {
            // The response number differs from load to load, so lines are matched by their
            // beginning and not counted as whole texts.
            loaded +=
                line.rfind("Banner view loaded an ad with response : Response ID: R-", 0) == 0 ? 1u : 0u;
        }
        EXPECT_EQ(loaded, heard) << requests;
        EXPECT_EQ(Log::count("Banner view recorded an impression."), heard) << requests;
        EXPECT_EQ(Log::count("Loading banner ad."), static_cast<std::size_t>(requests));
        // The creation line is written on each request, even when the view is reused: 3 requests
        // log it 3 times for one view.
        EXPECT_EQ(Log::count("Creating banner view"),
                  c.logsCreation ? static_cast<std::size_t>(requests) : 0u);
        // The old component must be gone before the next round, or the new one would find a live
        // singleton and remove its own object. Clearing the log restarts the counts, and
        // newLines() then sets its read position back to 0.
        engine().destroy(&a.gameObject());
        frames(1);
        Log::clear();
        newLines();
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, CornerTest, ::testing::ValuesIn(kCorners),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(AdsTest, HidingAnEmptySlotDoesNothing) {
    AdmobAds& a = createAds();
    newLines();
    for (void (AdmobAds::*hide)() :
         {&AdmobAds::hideBannerBottomLeft, &AdmobAds::hideBannerBottomRight, &AdmobAds::hideBannerTopLeft,
          &AdmobAds::hideBannerTopRight, &AdmobAds::hidereqBannerAdBox}) {
        (a.*hide)();
    }
    // An empty log shows that a hide on a null slot returns quietly, the box included.
    EXPECT_TRUE(newLines().empty());
}

TEST_F(AdsTest, TheBoxSlotStaysEmptyWhateverIsCalled) {
    AdmobAds& a = createAds();
    newLines();
    a.reqBannerAdBox();
    a.hidereqBannerAdBox();
    a.RemoveAds(true);
    a.reqBannerAdBox();
    EXPECT_TRUE(newLines().empty());
    // Time for any banner answer to arrive. The full-screen ads' start-up lines arrive as well, so
    // the loop below looks for the word "Banner" instead of expecting silence.
    seconds(1.0);
    EXPECT_EQ(a.BannerAdBox, nullptr);
    for (const std::string& line : newLines()) EXPECT_EQ(line.find("Banner"), std::string::npos) << line;
    EXPECT_FALSE(engine().find("AdBannerCenter"));
}

TEST_F(AdsTest, AFailedBannerLoadIsLoggedAtErrorLevelAndNotRetried) {
    configure(0.0);
    AdmobAds& a = createAds();
    a.reqBannerAdBottomRight();
    // An answer takes 0.5 s, so 5 s would leave room for several retries; both counts below must
    // still be 1.
    seconds(5.0);
    const std::string line =
        "Banner view failed to load an ad with error : Error 3: No fill: no ad to show for this request.";
    EXPECT_EQ(Log::count(line), 1u);
    EXPECT_EQ(Log::count("Loading banner ad."), 1u);
    for (const auto& e : Log::entries()) {
        if (e.text == line) {
            EXPECT_EQ(e.level, Log::Level::Error);
        }
    }
    EXPECT_TRUE(a.bannerAdBottomRight) << "a failed load leaves the view in its slot";
}

// The level selection requests the bottom-right banner when it opens and
// hides it when it closes: each visit has a fresh view and one strip.
TEST_F(AdsTest, OpeningAndClosingTheLevelSelectionMakesAndDropsAFreshBottomRightView) {
    AdmobAds& a = createAds();
    // Keeping all three views alive makes comparing their addresses meaningful and lets
    // destroyed() be asked at the end.
    std::vector<std::shared_ptr<platform::ads::BannerView>> views;
    for (int visit = 0; visit < 3; ++visit) {
        a.reqBannerAdBottomRight();
        views.push_back(a.bannerAdBottomRight);
        seconds(0.6);
        ASSERT_TRUE(engine().find("AdBannerBottomRight")) << visit;
        a.hideBannerBottomRight();
        frames(2);
        EXPECT_FALSE(engine().find("AdBannerBottomRight")) << visit;
    }
    EXPECT_NE(views[0], views[1]);
    EXPECT_NE(views[1], views[2]);
    for (const auto& v : views) EXPECT_TRUE(v->destroyed());
}

}  // namespace
