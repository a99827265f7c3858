/*
 * Starts level 0, passes its objective and checks that the touch controls stay absent until a
 * scripted finger lands on the rig, then appear, hold Fire1 down and fade on release. Two frames
 * run after each change before the HUD is read.
 */
#include "HuntSceneTest.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControlRig.h"
#include "platform/ui/Image.h"

namespace {

TEST_F(HuntSceneTest, TouchControlsShowOnceTouchedAndLightUpWhileHeld) {
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    frames(2);
    EXPECT_EQ(engine().find("FireButton"), nullptr) << "hidden from a desktop player";

    auto* rig = engine().findObjectOfType<platform::input::TouchControlRig>();
    ASSERT_NE(rig, nullptr);
    const glm::vec4 r = rig->fireButton.toPixels();
    auto& hands = platform::input::InputSystem::current()->scripted();
    // The rect holds x, y, width and height, so this is its centre; the finger returned ends the
    // same touch later.
    const int finger = hands.touchDown({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    frames(2);
    EXPECT_TRUE(platform::input::Input::getButton("Fire1")) << "the drawing takes no touch from the rig";
    platform::GameObject* fire = engine().find("FireButton");
    ASSERT_NE(fire, nullptr);
    const float heldAlpha = fire->getComponent<platform::ui::Image>()->color.a;
    hands.touchUp(finger);
    frames(2);
    EXPECT_LT(fire->getComponent<platform::ui::Image>()->color.a, heldAlpha);
    EXPECT_NE(engine().find("MoveStick"), nullptr);
}

}  // namespace
