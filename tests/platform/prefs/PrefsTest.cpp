/*
 * Checks that the static Prefs functions work on one process-wide store: a memory store when none
 * is installed, otherwise the installed one, whose values must be found again when its file is
 * reopened.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"

using platform::Prefs;
using platform::prefs::PreferenceStore;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StaticState::resetAll();
        platform::Log::clear();
        platform::Log::setEcho(false);
    }
    // Runs before dir_ is destroyed, so an installed store is let go while its folder still
    // exists.
    void TearDown() override { platform::StaticState::resetAll(); }

    TempDir dir_{"vantage-prefs"};
};

TEST_F(PrefsTest, WithoutAnInstalledStoreAMemoryStoreServes) {
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    Prefs::setInt("Coins", 150);
    Prefs::setFloat("totalScore", 2.5f);
    Prefs::setString("name", "x");
    EXPECT_EQ(Prefs::getInt("Coins"), 150);
    EXPECT_EQ(Prefs::getFloat("totalScore"), 2.5f);
    EXPECT_EQ(Prefs::getString("name"), "x");
    EXPECT_TRUE(Prefs::store().path().empty());

    // The fixture's reset of process-wide values starts an empty store.
    platform::StaticState::resetAll();
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    EXPECT_EQ(Prefs::getInt("Coins", 7), 7);
}

TEST_F(PrefsTest, CallsReachTheInstalledStoreAndItsFile) {
    const auto file = dir_.path() / "prefs.sqlite3";
    Prefs::install(PreferenceStore::open(file));
    EXPECT_EQ(Prefs::store().path(), file);
    Prefs::setInt("Coins", 80);
    Prefs::setFloat("totalScore", 1.5f);
    Prefs::setString("name", "y");

    Prefs::reset();
    // After the reset a memory store serves again, so the key is gone here though the file keeps
    // it.
    EXPECT_FALSE(Prefs::hasKey("Coins"));

    Prefs::install(PreferenceStore::open(file));
    EXPECT_EQ(Prefs::getInt("Coins"), 80);
    EXPECT_EQ(Prefs::getFloat("totalScore"), 1.5f);
    EXPECT_EQ(Prefs::getString("name", "z"), "y");
    // "Coins" was stored as an int, so reading it as a float gives the default.
    EXPECT_EQ(Prefs::getFloat("Coins", -1.0f), -1.0f);
}

}  // namespace
