#include <cstdio>
#include <set>
#include <string>

#include "HuntSceneTest.h"
#include "app/AutoplayDriver.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"
#include "rifle/BulletFlight.h"
#include "support/TempDir.h"

using platform::GameObject;

namespace {

// Every bullet that flies in the scene, once.
class BulletCounter : public platform::ComponentOf<BulletCounter> {
public:
    std::set<std::uint64_t> seen;
    void onLateFrame() override {
        for (const BulletFlight* b : engine().findObjectsOfType<BulletFlight>())
            seen.insert(b->gameObject().handle().key());
    }
};

TEST_F(HuntSceneTest, AutoplayWinsLevelZeroAndSavesTheProgress) {
    TempDir dir;
    platform::Prefs::install(platform::prefs::PreferenceStore::open(dir.path() / "prefs.sqlite3"));
    loadLevel(0);
    GameObject* hands = engine().createObject("Autoplay");
    engine().markSurvivesLoads(hands);
    auto* driver = hands->addComponent<AutoplayDriver>();
    auto* bullets = hands->addComponent<BulletCounter>();
    // Ten minutes of frames at most; the driver asks to quit at the outcome.
    engine().run(36000);
    ASSERT_TRUE(engine().finished()) << "the level reached an outcome";
    EXPECT_NE(driver->summary().find("autoplay: level 0 success kills 2 "), std::string::npos)
        << driver->summary();
    // Each round fired counts once; the follow shots are among them.
    int shots = 0, follow = 0;
    ASSERT_EQ(std::sscanf(driver->summary().c_str(),
                          "autoplay: level 0 success kills 2 shots %d hits %*d follow %d", &shots, &follow),
              2)
        << driver->summary();
    EXPECT_EQ(shots, static_cast<int>(bullets->seen.size()));
    EXPECT_GE(follow, 1);
    EXPECT_LE(follow, shots);
    EXPECT_TRUE(platform::Log::contains("game play ui handeler running, current level: 0"));
    EXPECT_TRUE(platform::Log::contains("level number in TEMP>>>>>1"));

    // What the level earned is in the file, not only in memory.
    platform::Prefs::reset();
    auto reopened = platform::prefs::PreferenceStore::open(dir.path() / "prefs.sqlite3");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt(progress::keys::Unlocked), 1);
    EXPECT_GE(reopened->getFloat(progress::keys::totalScore), 100.0f) << "two kills rated by the shot report";
    const int coins = reopened->getInt(progress::keys::Coins);
    EXPECT_GT(coins, 0);
    EXPECT_NE(driver->summary().find(" coins " + std::to_string(coins) + " "), std::string::npos)
        << driver->summary();
}

// In a replay the driver's hands stay still: it taps, turns and fires
// nothing, yet it keeps its account and ends with its summary.
TEST_F(HuntSceneTest, ADriverWithoutHandsTouchesNothingButSummarisesTheOutcome) {
    loadLevel(0);
    GameObject* hands = engine().createObject("Autoplay");
    auto* driver = hands->addComponent<AutoplayDriver>();
    driver->feedInput = false;
    auto& script = engine().system<platform::input::InputSystem>()->scripted();
    frames(90);
    EXPECT_TRUE(script.idle());
    EXPECT_NE(engine().find("ObjectivePanel"), nullptr) << "nobody tapped OK";
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    frames(120);
    EXPECT_TRUE(script.idle());
    GamePlay_UI_Handler::instance->Level_Failed();
    ASSERT_TRUE(runUntil([&] { return engine().finished(); }, 600));
    EXPECT_TRUE(script.idle());
    EXPECT_EQ(
        driver->summary().rfind("autoplay: level 0 failure kills 0 shots 0 hits 0 follow 0 coins 0 ", 0), 0u)
        << driver->summary();
}

}  // namespace
