// The balance of every level, proven by play: the built-in driver plays the
// level headless with seed 1, as `vantage --headless --autoplay --level N
// --seed 1` does, and must win it with follow shots and time to spare.

#include <cstdint>
#include <cstdio>
#include <string>

#include "HuntSceneTest.h"
#include "app/AutoplayDriver.h"
#include "platform/core/Engine.h"

namespace {

// Under the sanitizers a level plays about ten times slower: a sample of
// levels (the first, each kind of animal's hardest, the last) keeps the
// sanitized pass within its time.
bool played(int level) {
#if defined(__SANITIZE_ADDRESS__)
    for (int sampled : {0, 11, 21, 24, 40}) {
        if (level == sampled) return true;
    }
    return false;
#else
    (void)level;
    return true;
#endif
}

class BalanceProof : public HuntSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(BalanceProof, TheAutoplayWinsWithFollowShotsAndThirtySecondsToSpare) {
    const int level = GetParam();
    if (!played(level)) GTEST_SKIP() << "level " << level << " is played by the plain pass";
    GlobalScripts::CurrLevelIndex = level;
    Game_Controller::Forest = true;
    ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
    platform::GameObject* hands = engine().createObject("Autoplay");
    engine().markSurvivesLoads(hands);
    auto* driver = hands->addComponent<AutoplayDriver>();
    engine().run(std::int64_t{60} * 60 * 30);  // at most half an hour of frames
    ASSERT_TRUE(engine().finished()) << "the level reached an outcome";

    const std::string& line = driver->summary();
    int shown = -1, kills = 0, shots = 0, hits = 0, follow = 0, coins = 0;
    char outcome[16] = {};
    double seconds = 0.0, left = 0.0;
    ASSERT_EQ(
        std::sscanf(line.c_str(),
                    "autoplay: level %d %15s kills %d shots %d hits %d follow %d coins %d game seconds %lf "
                    "left %lf",
                    &shown, outcome, &kills, &shots, &hits, &follow, &coins, &seconds, &left),
        9)
        << line;
    EXPECT_EQ(shown, level);
    EXPECT_STREQ(outcome, "success") << line;
    EXPECT_GE(follow, 1) << line;
    EXPECT_GE(left, 30.0) << line;
    EXPECT_LE(follow, shots) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BalanceProof, ::testing::Range(0, 41),
                         [](const auto& item) { return "Level" + std::to_string(item.param); });

}  // namespace
