/*
 * Checks the scope overlay in two parts: the generated lens picture, read pixel by pixel, and the
 * masks beside it, which must appear and vanish with the lens image. The second test runs a frame
 * after each switch before it looks at the masks.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "rifle/ScopeOverlay.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

TEST(ScopeLens, ClearGlassBlackSurroundAndAReticle) {
    const auto lens = ScopeOverlay::lensSprite(200);
    const auto alpha = [&](int x, int y) { return lens->pixel(x, y).a; };
    EXPECT_EQ(alpha(100, 100), 255) << "the wires cross at the centre";
    // This point is 30 pixels off both centre lines, so it misses the wires, and about 42 from the
    // centre, inside the lens. The next one is about 139 away, more than half the picture's width.
    EXPECT_EQ(alpha(130, 70), 0) << "glass between the wires";
    EXPECT_EQ(alpha(2, 2), 255) << "black beyond the lens";
    EXPECT_EQ(alpha(100, 190), 255) << "a thick post below";
}

TEST_F(EngineTest, ScopeMaskFollowsTheLensSwitch) {
    GameObject* hud = engine().createObject("HUD");
    hud->addComponent<platform::ui::Canvas>();
    hud->addComponent<platform::ui::UiRect>()->stretch();
    platform::ui::Image* lens = ScopeOverlay::build(engine(), *hud);
    auto* left = engine().find("ScopeMaskLeft")->getComponent<platform::ui::Image>();
    auto* right = engine().find("ScopeMaskRight")->getComponent<platform::ui::Image>();
    frames(1);
    EXPECT_FALSE(left->enabled());
    lens->setEnabled(true);  // the rifle zooms in
    frames(1);
    EXPECT_TRUE(left->enabled());
    EXPECT_TRUE(right->enabled());
    // The bars reach from the screen's edges to the lens.
    const auto l = left->gameObject().getComponent<platform::ui::UiRect>()->screenRect();
    const auto g = lens->gameObject().getComponent<platform::ui::UiRect>()->screenRect();
    EXPECT_NEAR(l.x, 0.0f, 0.5f);
    // The mask's right edge must meet the lens's left edge within half a pixel, so no strip of the
    // scene shows between them.
    EXPECT_NEAR(l.xMax(), g.x, 0.5f);
    lens->setEnabled(false);
    frames(1);
    EXPECT_FALSE(right->enabled());
}

}  // namespace
