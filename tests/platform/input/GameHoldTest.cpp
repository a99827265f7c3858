#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/EngineTest.h"

using platform::input::Input;
using platform::input::InputSystem;
using platform::input::Key;
using platform::input::kMousePointerId;

namespace {

// While an overlay holds the game, the game reads nothing held and no axis;
// the pointers still reach the UI (the overlay's own controls).
TEST_F(EngineTest, AHeldGameReadsNeutralInputWhileTheUiStillGetsPointers) {
    InputSystem& input = engine().systemOrAdd<InputSystem>();
    auto& hands = input.scripted();
    hands.pressKey(Key::R);
    hands.press("Fire1");
    hands.setAxis("Mouse X", 3.0f);
    hands.setMousePosition({40, 50});
    hands.mouseButton(0, true);
    engine().holdGame(true);
    frames(1);
    EXPECT_FALSE(Input::getKey(Key::R));
    EXPECT_FALSE(Input::getButton("Fire1"));
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::getMouseButton(0));
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, kMousePointerId);

    engine().holdGame(false);
    frames(1);
    EXPECT_TRUE(Input::getKey(Key::R));
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_TRUE(Input::getMouseButton(0));
}

}  // namespace
