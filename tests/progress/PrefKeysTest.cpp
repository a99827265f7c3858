#include "progress/PrefKeys.h"

#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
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
