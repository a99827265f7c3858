// The monkey run by `make test`: a bounded number of random player actions
// over every scene, headless, in both the plain and the sanitized build (where
// any memory or undefined-behaviour report fails the run).
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDir.h"
#include "support/VantageProcess.h"

namespace {

constexpr const char* kActions = "1500";

TEST(Monkey, RandomPlayKeepsEveryRuleInEveryScene) {
    TempDir dir{"vantage-monkey"};
    VantageProcess vantage(
        {"--headless", "--monkey", kActions, "--seed", "3", "--data-dir", (dir.path() / "d").string()});
    ASSERT_TRUE(vantage.waitForLine("monkey: ")) << vantage.output();
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
    const std::string summary = vantage.output();
    EXPECT_TRUE(
        std::regex_search(summary, std::regex(std::string("monkey: ") + kActions +
                                              " actions in \\d+ frames \\(seed 3\\): invariants held; "
                                              "scenes loaded: Game_Play \\d+, Launch 1, MainMenu \\d+")))
        << summary;
}

TEST(Monkey, ABrokenRuleEndsTheRunNamingItWithExitOne) {
    platform::Log::setEcho(false);
    TempDir dir{"vantage-monkey"};
    {
        auto store = platform::prefs::PreferenceStore::open(dir.path() / "d" / "prefs.sqlite3");
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", -5);
    }
    VantageProcess vantage({"--headless", "--monkey", "100", "--data-dir", (dir.path() / "d").string()});
    EXPECT_EQ(vantage.finish(), 1) << vantage.output();
    EXPECT_TRUE(std::regex_search(
        vantage.output(), std::regex("monkey: 0 actions in 1 frames \\(seed 1\\): invariant broken in scene "
                                     "Launch: coin balance -5;")))
        << vantage.output();
}

}  // namespace
