#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using platform::Prefs;
using platform::prefs::PreferenceStore;
namespace keys = progress::keys;

namespace {

class PrefKeysTest : public EngineTest {
protected:
    TempDir dir_{"vantage-progress"};
};

TEST_F(PrefKeysTest, KeySetIsCompleteAndDistinct) {
    const std::set<std::string_view> distinct(keys::all.begin(), keys::all.end());
    EXPECT_EQ(distinct.size(), keys::all.size());
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(std::string_view(keys::gun(n)), "Gun" + std::to_string(n));
        EXPECT_EQ(distinct.count(keys::gun(n)), 1u);
    }
    // Rifle 0 is owned from the start and has no key.
    for (int n : {0, -1, 10}) EXPECT_STREQ(keys::gun(n), "");
}

enum class Kind { Int, Real };

struct SavedKey {
    const char* constant;  // the name the game's code writes through
    const char* saved;     // the key as it stands in players' stores
    Kind kind;
};

// The save format: every key with its exact spelling and type. A key that is
// renamed in the code would orphan what players have saved under the old one.
constexpr SavedKey kSaveFormat[] = {
    {keys::Coins, "Coins", Kind::Int},
    {keys::Unlocked, "Unlocked", Kind::Int},
    {keys::temp, "temp", Kind::Int},
    {keys::temp1, "temp1", Kind::Int},
    {keys::Gun1, "Gun1", Kind::Int},
    {keys::Gun2, "Gun2", Kind::Int},
    {keys::Gun3, "Gun3", Kind::Int},
    {keys::Gun4, "Gun4", Kind::Int},
    {keys::Gun5, "Gun5", Kind::Int},
    {keys::Gun6, "Gun6", Kind::Int},
    {keys::Gun7, "Gun7", Kind::Int},
    {keys::Gun8, "Gun8", Kind::Int},
    {keys::Gun9, "Gun9", Kind::Int},
    {keys::CurrentMission, "CurrentMission", Kind::Int},
    {keys::Selection, "Selection", Kind::Int},
    {keys::Mission, "Mission", Kind::Int},
    {keys::Mission1, "Mission1", Kind::Int},
    {keys::Mission2, "Mission2", Kind::Int},
    {keys::Pressed, "Pressed", Kind::Int},
    {keys::PrivacyPolicy, "PrivacyPolicy", Kind::Int},
    {keys::totalScore, "totalScore", Kind::Real},
    {keys::UserConsent, "UserConsent", Kind::Int},
    {keys::CcpaConsent, "CcpaConsent", Kind::Int},
    {keys::RemoveAds, "RemoveAds", Kind::Int},
    {keys::RewardKey, "RewardKey", Kind::Int},
};

// A value written under a key's constant lands in the store file under the
// saved spelling, as the key's type; read as the other type it is absent.
TEST_F(PrefKeysTest, EveryKeyIsSavedUnderItsSpellingAsItsType) {
    const auto file = dir_.path() / "prefs.sqlite3";
    Prefs::install(PreferenceStore::open(file));
    int value = 1;
    for (const SavedKey& key : kSaveFormat) {
        if (key.kind == Kind::Int) {
            Prefs::setInt(key.constant, value);
        } else {
            Prefs::setFloat(key.constant, static_cast<float>(value) + 0.5f);
        }
        ++value;
    }
    Prefs::reset();

    const auto reopened = PreferenceStore::open(file);
    ASSERT_TRUE(reopened);
    value = 1;
    for (const SavedKey& key : kSaveFormat) {
        SCOPED_TRACE(key.saved);
        EXPECT_TRUE(reopened->hasKey(key.saved));
        if (key.kind == Kind::Int) {
            EXPECT_EQ(reopened->getInt(key.saved), value);
            EXPECT_EQ(reopened->getFloat(key.saved, -1.0f), -1.0f);
        } else {
            EXPECT_EQ(reopened->getFloat(key.saved), static_cast<float>(value) + 0.5f);
            EXPECT_EQ(reopened->getInt(key.saved, -1), -1);
        }
        ++value;
    }
    // The game's complete key set is exactly the save format.
    std::set<std::string_view> saved;
    for (const SavedKey& key : kSaveFormat) saved.insert(key.saved);
    EXPECT_EQ(std::set<std::string_view>(keys::all.begin(), keys::all.end()), saved);
}

// What a first launch reads, through the calls the game makes, from a real
// store file that did not exist before: every key absent and reading 0, so
// level 0 is the only selectable level, the balance is 0, only rifle 0 is
// owned, no environment is unlocked by progress, the privacy notice and the
// consent questions are pending and ads are allowed.
TEST_F(PrefKeysTest, FreshStoreReadsTheFreshInstallState) {
    Prefs::install(PreferenceStore::open(dir_.path() / "vantage" / "prefs.sqlite3"));
    ASSERT_FALSE(Prefs::store().path().empty());

    for (const char* key : keys::all) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Prefs::hasKey(key));
        if (std::string_view(key) == keys::totalScore) {
            EXPECT_EQ(Prefs::getFloat(key), 0.0f);
        } else {
            EXPECT_EQ(Prefs::getInt(key), 0);
        }
    }
}

}  // namespace
