/*
 * Checks how consent answers are stored and read back, and that they have no influence on the ads.
 * The two kinds of consent live under separate keys, and whether one was set depends on its key
 * being present, not on its value. The last test replays one ad session per possible answer and
 * compares the complete logs.
 */
#include <optional>
#include <string>

#include "AdsTest.h"
#include "ads/AdmobAds.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

using platform::Prefs;

namespace {

// The stored value is written first and the answer second, so a row with both shows that a new
// answer replaces an old one.
struct ConsentCase {
    const char* name;
    std::optional<int> stored;   // "UserConsent" written by another writer first
    std::optional<bool> answer;  // then SetUserConsent
    UserConsent read;
    bool set;
};

class ConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheAnswerIsStoredAsItsNumberAndReadBackAsItIs) {
    const ConsentCase& c = GetParam();
    AdmobAds& a = createAds();
    if (c.stored) Prefs::setInt("UserConsent", *c.stored);
    if (c.answer) a.SetUserConsent(*c.answer);
    EXPECT_EQ(a.GetUserConsent(), c.read);
    EXPECT_EQ(a.UserConsentWasSet(), c.set);
    EXPECT_FALSE(a.CCPAConsentWasSet());
    // Read without a row's key, Prefs would only return a default, so the stored number is
    // compared just for rows that have one.
    if (c.set) {
        EXPECT_EQ(Prefs::getInt("UserConsent"), static_cast<int>(c.read));
    }
}

// Two rows mark the edges. A stored 7 comes back as 7, neither rejected nor mapped to a known
// answer. A stored 0 reads as Unset and still counts as set, because the key exists.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentTest,
    ::testing::Values(ConsentCase{"NeverAsked", std::nullopt, std::nullopt, UserConsent::Unset, false},
                      ConsentCase{"Accepted", std::nullopt, true, UserConsent::Accept, true},
                      ConsentCase{"Refused", std::nullopt, false, UserConsent::Deny, true},
                      ConsentCase{"ChangedOverwrites", 1, false, UserConsent::Deny, true},
                      ConsentCase{"ForeignValueKept", 7, std::nullopt, static_cast<UserConsent>(7), true},
                      ConsentCase{"StoredZero", 0, std::nullopt, UserConsent::Unset, true}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(AdsTest, TheCaliforniaAnswerHasItsOwnKey) {
    AdmobAds& a = createAds();
    a.SetCCPAConsent(true);
    EXPECT_EQ(Prefs::getInt("CcpaConsent"), 1);
    EXPECT_TRUE(a.CCPAConsentWasSet());
    EXPECT_FALSE(a.UserConsentWasSet());
    a.SetCCPAConsent(false);
    EXPECT_EQ(Prefs::getInt("CcpaConsent"), 2);
}

// Which ads are asked for and shown does not depend on the answer.
TEST_F(AdsTest, RecordingAConsentChangesNoAdBehaviour) {
    std::vector<std::vector<std::string>> logs;
    for (int answer = 0; answer < 3; ++answer) {
        // Every round needs a new engine, restarted networks and an empty store, so that times and
        // response numbers match between the logs.
        engine_.reset();
        platform::ads::AdNetworks::shutdown();
        Prefs::reset();
        TempDir fresh;
        Prefs::install(platform::prefs::PreferenceStore::open(fresh.path() / "prefs.db"));
        engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{});
        platform::Log::clear();
        newLines();
        AdmobAds& a = createAds();
        // Round 0 gives no answer, round 1 accepts and round 2 refuses.
        if (answer > 0) a.SetUserConsent(answer == 1);
        untilPrimaryLoaded();
        a.showVexilInterstitialAd();
        a.reqBannerAdTopLeft();
        seconds(1.0);
        logs.push_back(newLines());
        EXPECT_TRUE(engine().gameHeld()) << answer;
        // Lets go of the store before the round's temporary directory, which holds its file, is
        // removed.
        Prefs::reset();
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(logs[0], logs[2]);
}

}  // namespace
