/*
 * Gives the ad tests a fresh preference store, access to the ad component, waits tied to the
 * networks' clock, and a log reader that hands out each line once.
 */
#include "AdsTest.h"

#include "ads/AdmobAds.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

void AdsTest::SetUp() {
    AdNetworkTest::SetUp();
    platform::Prefs::install(platform::prefs::PreferenceStore::open(dir.path() / "prefs.db"));
}

void AdsTest::TearDown() {
    AdNetworkTest::TearDown();
    platform::Prefs::reset();
}

AdmobAds& AdsTest::createAds() { return *engine().createObject("AdmobAds")->addComponent<AdmobAds>(); }

AdmobAds& AdsTest::ads() { return *AdmobAds::instance; }

std::vector<std::string> AdsTest::newLines() {
    const std::vector<std::string> all = platform::Log::lines();
    // The min matters after the log was cleared: seen_ may then exceed its size, and the range
    // must stay valid.
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())),
                                   all.end());
    seen_ = all.size();
    return fresh;
}

void AdsTest::untilPrimaryLoaded() {
    while (platform::Time::realtimeSinceStartup() < 1.1) frames(1);
}

void AdsTest::untilSecondaryLoaded() {
    while (platform::Time::realtimeSinceStartup() < 2.2) frames(1);
}

void AdsTest::closeFullScreenAd() {
    // The control appears some seconds into the show, so frames run until it exists, up to a
    // limit.
    ASSERT_TRUE(
        runUntil([&] { return engine().find(platform::ads::AdScreen::kCloseButton) != nullptr; }, 600));
    ASSERT_TRUE(tap(platform::ads::AdScreen::kCloseButton));
    frames(2);
}
