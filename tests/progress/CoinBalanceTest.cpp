/*
 * Checks that coin sums stop at the int limits instead of overflowing, and that the stored balance
 * follows the same rule.
 */
#include <gtest/gtest.h>

#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "progress/CoinBalance.h"

namespace {

TEST(CoinBalance, SumsStopAtTheLimitsOfInt) {
    struct Case {
        int a, b, sum;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {30, 100, 130},
        {2147483647, 1, 2147483647},
        {2147483600, 100, 2147483647},
        {-2147483647 - 1, -1, -2147483647 - 1},
        {-2147483600, -100, -2147483647 - 1},
        {2147483647, -2147483647 - 1, -1},
        {500, -700, -200},
    };
    for (const Case& c : cases) EXPECT_EQ(CoinBalance::saturatingSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Purchases spend through the same sum as rewards, on the "Coins" key.
TEST(CoinBalance, AddStoresTheSumUnderCoins) {
    // Preferences are process-wide, so they are reset before and after.
    platform::StaticState::resetAll();
    platform::Prefs::setInt("Coins", 2147483000);
    // The true sum is 353 over the limit; the excess is lost, and spending 1500 then starts from
    // 2147483647.
    EXPECT_EQ(CoinBalance::add(1000), 2147483647);
    EXPECT_EQ(platform::Prefs::getInt("Coins"), 2147483647);
    EXPECT_EQ(CoinBalance::add(-1500), 2147482147);
    EXPECT_EQ(CoinBalance::get(), 2147482147);
    platform::StaticState::resetAll();
}

}  // namespace
