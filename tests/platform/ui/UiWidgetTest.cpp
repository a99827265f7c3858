/*
 * Tests images, sliders and one-frame labels at two depths. The value and fill tests call a widget
 * directly and draw images into a local DrawList, so they need no frame. The overlay and label
 * tests run engine frames first, because only then do the UiSystem's draw list and the Overlay2D
 * hold what the widgets produced. Expected rectangles are in pixels, with y growing downwards.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/core/Screen.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ui::DrawList;
using platform::ui::Gui;
using platform::ui::Image;
using platform::ui::Rect;
using platform::ui::Slider;

namespace {

class UiWidgetTest : public EngineTest {
protected:
    // Anchor and pivot are both (0,0), so the position (100,50) becomes the rectangle's top-left
    // corner, and the expected bounds in the fill tests start from it. Each call builds another
    // canvas.
    Image* image(glm::vec2 size) {
        GameObject* root = uitest::canvas(engine());
        GameObject* o = uitest::placed(engine(), root, "Bar", {0, 0}, {100, 50}, size);
        return o->addComponent<Image>();
    }
};

TEST_F(UiWidgetTest, FillAmountIsClampedToZeroOne) {
    Image* bar = image({200, 20});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN has its own case because every ordered comparison with it is false, so a plain min/max
    // clamp could let it through.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.003f, 1.0f},
                                             {7.0f, 1.0f}, {inf, 1.0f},   {nan, 0.0f}};
    for (const auto& [in, out] : cases) {
        bar->setFillAmount(in);
        EXPECT_EQ(bar->fillAmount(), out) << in;
    }
    // The loading bar's pattern: keep adding until it stops at exactly 1.
    bar->setFillAmount(0.0f);
    // 1 / 0.003 is about 333.3, so the limit is reached near step 334, and the steps after that
    // must leave the value where it is.
    for (int i = 0; i < 400; ++i) bar->setFillAmount(bar->fillAmount() + 0.003f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

// Each fill method covers the asked share of the rectangle, from its origin.
TEST_F(UiWidgetTest, FilledImageCoversTheFilledShareFromItsOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect bounds;  // of what is drawn; the image spans (100,50) 200x100
    };
    using M = Image::FillMethod;
    // Horizontal origin 1 fills from the right: a quarter of 200 is 50 wide and starts at 100 +
    // 200 - 50 = 250. Vertical origin 0 is the bottom edge, so 0.3 of the height 100 starts at 50
    // + 70 = 120.
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, {100, 50, 50, 100}}, {M::Horizontal, 1, 0.25f, {250, 50, 50, 100}},
        {M::Vertical, 0, 0.3f, {100, 120, 200, 30}},   {M::Vertical, 1, 0.3f, {100, 50, 200, 30}},
        {M::Radial360, 0, 0.5f, {100, 50, 100, 100}},  // bottom, clockwise: the left half
        {M::Radial360, 2, 0.5f, {200, 50, 100, 100}},  // top, clockwise: the right half
        {M::Radial360, 2, 0.25f, {200, 50, 100, 50}},  // top-right quarter
        {M::Radial360, 3, 1.0f, {100, 50, 200, 100}},
    };
    // One image serves all cases, so each case sets method, origin and amount anew. fillClockwise
    // keeps its default, which the radial bounds take to be clockwise.
    Image* img = image({200, 100});
    img->type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin) + "/" +
                     std::to_string(c.amount));
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->setFillAmount(c.amount);
        // A fresh list per case keeps the area and bounds free of the previous case's triangles.
        DrawList list;
        img->draw(list);
        // A half sweep has the right area wherever it starts; the bounds below show which half was
        // drawn.
        EXPECT_NEAR(list.coveredArea(), 200.0f * 100.0f * c.amount, 1.0f);
        const Rect b = list.bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
        EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
        EXPECT_NEAR(b.width, c.bounds.width, 0.01f);
        EXPECT_NEAR(b.height, c.bounds.height, 0.01f);
    }
    // An empty fill must add nothing to the list, not even triangles of zero area.
    img->setFillAmount(0.0f);
    DrawList empty;
    img->draw(empty);
    EXPECT_TRUE(empty.empty());
}

// A quarter of the 100 x 100 image is 2500 square pixels. Sweeping left from the top centre, it
// spans x 100 to 150; a clockwise sweep would start at x 150, so the bounds tell the directions
// apart.
TEST_F(UiWidgetTest, RadialFillSweepsCounterClockwiseWhenAsked) {
    Image* img = image({100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 2;  // top
    img->fillClockwise = false;
    img->setFillAmount(0.25f);
    DrawList list;
    img->draw(list);
    EXPECT_NEAR(list.bounds().x, 100.0f, 0.01f);  // the top-left quarter
    EXPECT_NEAR(list.bounds().width, 50.0f, 0.01f);
    EXPECT_NEAR(list.coveredArea(), 2500.0f, 0.5f);
}

TEST_F(UiWidgetTest, SpriteTexturesTheImageAndColourTintsIt) {
    Image* img = image({64, 32});
    img->sprite = platform::ui::Sprite::create("marker", 4, 4, {255, 0, 0, 255});
    img->color = {0, 1, 0, 0.5f};
    DrawList list;
    img->draw(list);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, img->sprite);
    // The sprite is red, yet the vertices carry the plain green tint: pixels and tint are not
    // combined in the draw list.
    EXPECT_EQ(list.vertices()[0].color, glm::vec4(0, 1, 0, 0.5f));
}

// The overlay draws from the sprite's own pixel buffer, in the sprite's
// format; an edit of the sprite copies the buffer once, so the overlay's
// texture is never changed under it, and the next frame hands over the new one.
TEST_F(UiWidgetTest, TheOverlayHoldsTheSpritesOwnPixelsAndAnEditCopiesThemOnce) {
    using Format = platform::ui::Sprite::Format;
    struct Case {
        Format format;
        std::vector<std::uint8_t> pixels;  // of a 2 x 1 sprite
        glm::u8vec4 edited;                // pixel (0, 0) after setPixel({10, 20, 30, 40})
    };
    // Alpha8 stores one byte per pixel, so an edit keeps just the alpha, 40, and the pixel reads
    // back as white with that alpha.
    const Case cases[] = {
        {Format::Rgba8, {1, 2, 3, 4, 5, 6, 7, 8}, {10, 20, 30, 40}},
        {Format::Alpha8, {4, 8}, {255, 255, 255, 40}},
    };
    Image* marker = image({32, 32});
    const auto& overlay = engine().systemOrAdd<platform::render::Overlay2D>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        marker->sprite = platform::ui::Sprite::create("mask", 2, 1, c.format, c.pixels);
        frames(1);
        const auto* texture = overlay.texture(overlay.batches().front().texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->format, c.format);
        EXPECT_EQ(texture->pixels->data(), marker->sprite->pixels().data()) << "shared, not copied";
        // This extra reference keeps the old buffer alive after the overlay moves on, so its
        // contents and owner count can still be checked.
        const platform::render::PixelBuffer drawn = texture->pixels;

        // The buffer is shared at this point, so the write has to go to a new one: the sprite
        // reads the new pixel at once, while the overlay keeps the old pixels until the next
        // frame.
        marker->sprite->setPixel(0, 0, {10, 20, 30, 40});
        EXPECT_EQ(*drawn, c.pixels) << "the overlay's pixels stay as they were";
        EXPECT_EQ(marker->sprite->pixel(0, 0), c.edited);
        frames(1);
        texture = overlay.texture(overlay.batches().front().texture);
        EXPECT_EQ(texture->pixels->data(), marker->sprite->pixels().data());
        // A count of 1 means the local reference is the last one, so neither the sprite nor the
        // overlay still holds the old buffer.
        EXPECT_EQ(drawn.use_count(), 1) << "the old pixels are let go";
    }
}

TEST_F(UiWidgetTest, SliderValueIsClampedAndRoundedToWholeNumbers) {
    struct Case {
        float min;
        float max;
        bool whole;
        float set;
        float expected;
    };
    // Whole-number values are rounded and still kept in range: 7.6 would round to 8 but ends at 5.
    // NaN gives 0, the lower end of its range.
    const Case cases[] = {
        {0, 1, false, 0.37f, 0.37f},
        {0, 1, false, -3, 0},
        {0, 1, false, 9, 1},
        {0, 5, true, 2.9f, 3},
        {0, 5, true, 2.4f, 2},
        {0, 5, true, 7.6f, 5},
        {-2, 2, true, -1.5f, -2},
        {2, 0, false, 1.5f, 1.5f},  // reversed range is swapped
        {0, 5, true, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    GameObject* o = engine().createObject("Slider");
    auto* slider = o->addComponent<Slider>();
    for (const Case& c : cases) {
        // The slider is reused, so the range and rounding mode are set before the value, which is
        // judged against them.
        slider->setRange(c.min, c.max);
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
    // Narrowing the range pulls the value in, and that is a change.
    std::vector<float> seen;
    // The last case left rounding on.
    slider->setWholeNumbers(false);
    slider->setRange(0, 10);
    slider->setValue(8);
    // Added after the value was set to 8, so that change is not recorded.
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    slider->setRange(0, 4);
    slider->setValue(4);
    slider->setValueWithoutNotify(1);
    // Just the narrowing from 8 to 4 is reported. Setting 4 again changes nothing, and the later
    // change to 1 is made silently.
    EXPECT_EQ(seen, std::vector<float>{4});
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

// Submits its label again on each onGui call, with sizes taken from the current screen, so the
// screen size must be set before the frames run.
class FrameRateLabel : public platform::ComponentOf<FrameRateLabel> {
public:
    void onGui() override {
        const int w = platform::Screen::width();
        const int h = platform::Screen::height();
        platform::ui::GuiStyle style;
        // Integer arithmetic: at height 1080 the font size is 2160 / 20 = 108, and the label
        // height below is 2160 / 100 = 21, with the fraction dropped.
        style.fontSize = h * 2 / 20;
        // NOLINTBEGIN(bugprone-integer-division): whole pixels
        Gui::label(Rect{0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, "16.7 ms (60 fps)",
                   style);
        // NOLINTEND(bugprone-integer-division)
    }
};

TEST_F(UiWidgetTest, GuiLabelsLastOneFrameAndDrawOverTheCanvases) {
    platform::Screen::setSize(1920, 1080);
    GameObject* root = uitest::canvas(engine());
    uitest::spanning(engine(), root, "Backdrop", {0, 0}, {1, 1})->addComponent<Image>();
    engine().createObject("Fps")->addComponent<FrameRateLabel>();
    // Three frames submit three labels; finding a single one afterwards shows that older ones are
    // dropped.
    frames(3);
    ASSERT_EQ(Gui::labels().size(), 1u);
    EXPECT_EQ(Gui::labels()[0].rect.height, 21.0f);
    EXPECT_EQ(Gui::labels()[0].style.fontSize, 108);
    const auto& ui = uitest::ui(engine());
    const auto& batches = ui.drawList().batches();
    ASSERT_GE(batches.size(), 2u);
    // Batches are in drawing order, so the front one lies underneath. The backdrop has no sprite
    // and hence no texture.
    EXPECT_EQ(batches.front().texture, nullptr);  // the backdrop first
    EXPECT_NE(batches.back().texture, nullptr);   // then the label's glyphs
}

}  // namespace

namespace {

TEST_F(UiWidgetTest, WidgetsAndLabelsReachTheRenderOverlayWithTheirTextures) {
    Image* marker = image({32, 32});
    marker->sprite = platform::ui::Sprite::create("aim", 8, 8, {255, 255, 255, 255});
    engine().createObject("Fps")->addComponent<FrameRateLabel>();
    frames(1);
    const auto& overlay = engine().systemOrAdd<platform::render::Overlay2D>();
    const auto& ui = uitest::ui(engine());
    EXPECT_EQ(overlay.vertices().size(), ui.drawList().vertices().size());
    // The sprite and the glyphs use different textures, so they cannot share a batch.
    ASSERT_GE(overlay.batches().size(), 2u);
    const auto* texture = overlay.texture(overlay.batches().front().texture);
    ASSERT_NE(texture, nullptr);
    // The width of 8 identifies the marker's sprite as the first batch's texture.
    EXPECT_EQ(texture->width, 8);
    const auto textures = overlay.textures().size();  // the sprite and the font atlas
    marker->sprite->setPixel(0, 0, {0, 0, 0, 255});
    frames(1);
    // Bytes are in RGBA order: the edit turns red from 255 to 0 while alpha stays 255, so byte 0
    // is the one that proves the new pixels arrived.
    EXPECT_EQ((*overlay.texture(overlay.batches().front().texture)->pixels)[3], 255);
    EXPECT_EQ((*overlay.texture(overlay.batches().front().texture)->pixels)[0], 0);
    marker->sprite.reset();
    frames(1);
    // Once the image lets go of its sprite, the next frame drops that texture and keeps the
    // others.
    EXPECT_EQ(overlay.textures().size(), textures - 1);
}

}  // namespace
