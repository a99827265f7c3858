/*
 * Plays levels through the hunt fixture and compares the analytics file with the expected event
 * lines. SetUp starts the analytics on a file in the temporary directory before it creates the
 * manager component. Direct damage, the panel handlers and game time then drive the level, and
 * events() reads back what has been written so far.
 */
#include <fstream>
#include <string>
#include <vector>

#include "HuntScene.h"
#include "analytics/GameAnalyticsManager.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

using platform::Prefs;
using platform::analytics::Analytics;
using Lines = std::vector<std::string>;

namespace {

// The hunt flow tells the analytics where a level starts, is won or lost,
// and when the player goes home.
class LevelEventsTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        Analytics::start(dir.path() / "analytics.jsonl");
        engine().createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
    }
    void TearDown() override {
        HuntTest::TearDown();
        // The analytics state is static and would outlive this test, so it is reset once the world
        // that reports to it has been torn down.
        Analytics::resetStatics();
    }
    // Cuts a line before its time field, which differs from run to run. A line without that field
    // stays whole, because find then returns npos.
    Lines events() const {
        std::ifstream in(dir.path() / "analytics.jsonl");
        Lines out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line.substr(0, line.find(",\"time\":")));
        return out;
    }
    void kill(std::size_t count) {
        const std::vector<DamageManager*> all = animals();
        for (std::size_t i = 0; i < count && i < all.size(); ++i) all[i]->ApplyDamage(200, {}, 25.0f, 0);
    }
};

TEST_F(LevelEventsTest, AStartedLevelThatIsLostSendsItsStartAndItsFailureWithTheKills) {
    // Damage applied directly pays no coins, so the failure reports this same balance of 400.
    Prefs::setInt(progress::keys::Coins, 400);
    startHunt(3);
    kill(1);
    ui().Level_Failed();
    ui().OnTapHome();
    EXPECT_EQ(
        events(),
        (Lines{R"({"event":"session_start","parameters":{})", R"({"event":"level_start3","parameters":{})",
               R"({"event":"level_fail","parameters":{"Level":3,"Coin: ":400,"Kill Count: ":1})",
               R"({"event":"home_entered","parameters":{})"}));
}

TEST_F(LevelEventsTest, AWonLevelSendsItsWinWithTheBalance) {
    Prefs::setInt(progress::keys::Coins, 900);
    startHunt(5);
    kill(2);
    seconds(3.1f);
    ASSERT_TRUE(ui().successPanel->activeSelf());
    EXPECT_EQ(events().back(), R"({"event":"level_win","parameters":{"Level":5,"Coin: ":900})");
    ui().OnTapNext();
    frames(1);
    EXPECT_EQ(events().back(), R"({"event":"level_win","parameters":{"Level":5,"Coin: ":900})")
        << "the next level is not home";
}

}  // namespace
