#include "HuntSceneTest.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"

namespace {

void pressEscape() { platform::input::InputSystem::current()->scripted().tapKey(platform::input::Key::Escape); }

TEST_F(HuntSceneTest, EscapePausesAndResumesOnlyWhileTheLevelRuns) {
    loadLevel(0);
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    pressEscape();  // over the briefing: nothing
    frames(3);
    EXPECT_FALSE(flow->pausedPanel->activeInHierarchy());

    GamePlay_UI_Handler::instance->OnObjectiveOk();
    pressEscape();
    frames(3);
    EXPECT_TRUE(flow->pausedPanel->activeInHierarchy());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    pressEscape();
    frames(3);
    EXPECT_FALSE(flow->pausedPanel->activeInHierarchy());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

}  // namespace
