/*
 * Pins the start values of the process-wide game fields and checks that a static-state reset
 * restores them. Both tests compare against the same helper, first on the state the fixture
 * provides and then after overwriting the fields.
 */
#include <gtest/gtest.h>

#include "platform/core/StaticState.h"
#include "progress/GlobalScripts.h"
#include "support/EngineTest.h"

namespace {

class GlobalScriptsTest : public EngineTest {};

// EXPECT checks do not stop at a failure, so one run reports each wrong field.
void expectInitialValues() {
    EXPECT_FALSE(GlobalScripts::ShowMainMenuAdd);
    EXPECT_EQ(GlobalScripts::mainmenu_checkbt, 0);
    EXPECT_EQ(GlobalScripts::gameState, GameState::GameReady);
    EXPECT_EQ(GlobalScripts::damage_player, 0.0f);
    EXPECT_FALSE(GlobalScripts::HeadShot);
    EXPECT_EQ(GlobalScripts::DimndCount, 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_EQ(GlobalScripts::LevelNo, -1);
    EXPECT_FALSE(GlobalScripts::currIndex);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(GlobalScripts::GameStarted);
}

TEST_F(GlobalScriptsTest, StartsWithTheInitialValues) {
    expectInitialValues();
    // Pins the numeric values, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(GameState::GameReady), 0);
    EXPECT_EQ(static_cast<int>(GameState::GamePlaying), 1);
}

// The values outlive scenes, so only the test fixture's reset of process-wide
// values brings them back.
TEST_F(GlobalScriptsTest, FixtureResetRestoresEveryField) {
    // Each value differs from its initial one; otherwise a field the reset missed would go
    // unnoticed.
    GlobalScripts::ShowMainMenuAdd = true;
    GlobalScripts::mainmenu_checkbt = 3;
    GlobalScripts::gameState = GameState::GamePlaying;
    GlobalScripts::damage_player = 12.0f;
    GlobalScripts::HeadShot = true;
    GlobalScripts::DimndCount = 4;
    GlobalScripts::CurrLevelIndex = 40;
    GlobalScripts::LevelNo = 7;
    GlobalScripts::currIndex = true;
    GlobalScripts::timeOver = true;
    GlobalScripts::GameStarted = true;
    platform::StaticState::resetAll();
    expectInitialValues();
}

}  // namespace
