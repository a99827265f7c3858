#include <cmath>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/EngineTest.h"

using platform::Screen;
using platform::ui::Canvas;
using platform::ui::Rect;
using platform::ui::UiRect;

namespace {

struct ScreenCase {
    int width;
    int height;
    float match;
    float scale;  // expected canvas scale factor
};

class UiLayoutTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// The layouts the game's screens use: a full-screen panel, a corner button, a
// centred dialog with a bar stretched along its bottom, and a label pinned to
// the top edge; every one must stay on screen, keep its proportions and sit
// where it was anchored, at desktop and phone aspect ratios.
TEST_P(UiLayoutTest, AnchoredLayoutHoldsAcrossAspectRatios) {
    const ScreenCase sc = GetParam();
    Screen::setSize(sc.width, sc.height);
    const float W = static_cast<float>(sc.width);
    const float H = static_cast<float>(sc.height);

    platform::GameObject* root = uitest::canvas(engine(), 0, sc.match);
    EXPECT_NEAR(root->getComponent<Canvas>()->scaleFactor(), sc.scale, 1e-4f);
    const float s = sc.scale;

    platform::GameObject* panel = uitest::spanning(engine(), root, "Panel", {0, 0}, {1, 1});
    expectRect(panel->getComponent<UiRect>()->screenRect(), 0, 0, W, H);

    // Bottom-right corner button, 20 reference pixels in from both edges.
    platform::GameObject* pause = uitest::placed(engine(), panel, "Pause", {1, 1}, {-20, -20}, {120, 80});
    expectRect(pause->getComponent<UiRect>()->screenRect(), W - 20 * s - 120 * s, H - 20 * s - 80 * s,
               120 * s, 80 * s);

    // Centred dialog and a bar along its bottom, 10 reference pixels inset.
    platform::GameObject* dialog =
        uitest::placed(engine(), panel, "Dialog", {0.5f, 0.5f}, {0, 0}, {600, 400});
    const Rect d = dialog->getComponent<UiRect>()->screenRect();
    EXPECT_NEAR(d.center().x, W / 2, 0.01f);
    EXPECT_NEAR(d.center().y, H / 2, 0.01f);
    EXPECT_NEAR(d.width / d.height, 1.5f, 1e-4f);
    platform::GameObject* bar = engine().createObject("Bar", dialog);
    auto* barRect = bar->addComponent<UiRect>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    barRect->anchoredPosition = {0, -10};
    barRect->sizeDelta = {-20, 30};
    expectRect(barRect->screenRect(), d.x + 10 * s, d.yMax() - 10 * s - 30 * s, d.width - 20 * s, 30 * s);

    // Top-centre label.
    platform::GameObject* title = uitest::placed(engine(), root, "Title", {0.5f, 0}, {0, 15}, {400, 60});
    expectRect(title->getComponent<UiRect>()->screenRect(), W / 2 - 200 * s, 15 * s, 400 * s, 60 * s);

    for (platform::GameObject* o : {panel, pause, dialog, bar, title}) {
        const Rect r = o->getComponent<UiRect>()->screenRect();
        EXPECT_GE(r.x, -0.01f) << o->name();
        EXPECT_GE(r.y, -0.01f) << o->name();
        EXPECT_LE(r.xMax(), W + 0.01f) << o->name();
        EXPECT_LE(r.yMax(), H + 0.01f) << o->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UiLayoutTest,
                         ::testing::Values(ScreenCase{1280, 720, 0.5f, 1.0f},        // reference desktop
                                           ScreenCase{2340, 1080, 1.0f, 1.5f},       // phone, match height
                                           ScreenCase{2340, 1080, 0.0f, 1.828125f},  // phone, match width
                                           ScreenCase{2340, 1080, 0.5f, 1.655955f},  // phone, blended
                                           ScreenCase{640, 360, 0.5f, 0.5f}));

TEST_F(UiLayoutTest, ScaleFollowsTheScreenWhenItChanges) {
    platform::GameObject* root = uitest::canvas(engine(), 0, 1.0f);
    platform::GameObject* box = uitest::placed(engine(), root, "Box", {0, 0}, {10, 10}, {100, 50});
    expectRect(box->getComponent<UiRect>()->screenRect(), 10, 10, 100, 50);
    Screen::setSize(2560, 1440);
    expectRect(box->getComponent<UiRect>()->screenRect(), 20, 20, 200, 100);
}

TEST_F(UiLayoutTest, PivotPlacesTheRectAroundTheAnchoredPosition) {
    platform::GameObject* root = uitest::canvas(engine());
    platform::GameObject* box = engine().createObject("Box", root);
    auto* r = box->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0.25f, 0.5f};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {100, 40};
    struct Case {
        glm::vec2 pivot;
        float x;
        float y;
    };
    for (const Case& c : {Case{{0, 0}, 320, 360}, Case{{1, 1}, 220, 320}, Case{{0.5f, 0.5f}, 270, 340}}) {
        r->pivot = c.pivot;
        expectRect(r->screenRect(), c.x, c.y, 100, 40);
    }
}

TEST_F(UiLayoutTest, WidgetOutsideAnyCanvasLaysOutAgainstTheScreen) {
    platform::GameObject* loose = engine().createObject("Loose");
    auto* r = loose->addComponent<UiRect>();
    r->stretch();
    expectRect(r->screenRect(), 0, 0, 1280, 720);
    EXPECT_FLOAT_EQ(r->scaleFactor(), 1.0f);
}

}  // namespace
