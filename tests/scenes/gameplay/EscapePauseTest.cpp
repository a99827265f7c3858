/*
 * Checks when Escape and the level's panels may pause the game or take hold of the pointer. The
 * tests drive the flow through GamePlay_UI_Handler or a scripted key, then run a few frames before
 * looking, because the change shows only once the engine has stepped.
 */
#include "HuntSceneTest.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

namespace {

void pressEscape() {
    platform::input::InputSystem::current()->scripted().tapKey(platform::input::Key::Escape);
}

// The same key is sent in three states: ignored over the briefing, pausing while the level runs,
// resuming while it is paused. A time scale of 0 marks the pause and 1 the return.
TEST_F(HuntSceneTest, EscapePausesAndResumesOnlyWhileTheLevelRuns) {
    loadLevel(0);
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get();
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

TEST_F(HuntSceneTest, ThePointerIsHeldOnlyWhileNoPanelCoversTheLevel) {
    loadLevel(0);
    GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get();
    frames(2);
    EXPECT_FALSE(platform::Screen::pointerLocked()) << "the briefing's OK must be clickable";
    flow->OnObjectiveOk();
    frames(2);
    EXPECT_TRUE(platform::Screen::pointerLocked());
    flow->OnTapPause();
    frames(2);
    EXPECT_FALSE(platform::Screen::pointerLocked());
    flow->OnTapResume();
    frames(2);
    EXPECT_TRUE(platform::Screen::pointerLocked());
    flow->OnTapHome();
    frames(2);
    EXPECT_FALSE(platform::Screen::pointerLocked()) << "the menu gets its pointer back";
}

// The pointer is first asserted to be held, so its later release must come from the failure.
TEST_F(HuntSceneTest, AFailedLevelLetsThePointerGo) {
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    frames(2);
    ASSERT_TRUE(platform::Screen::pointerLocked());
    GamePlay_UI_Handler::instance->Level_Failed();
    frames(2);
    EXPECT_FALSE(platform::Screen::pointerLocked());
}

}  // namespace
