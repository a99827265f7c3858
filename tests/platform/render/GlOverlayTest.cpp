#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay2D.h"
#include "support/WindowTest.h"

using namespace platform;
using namespace platform::render;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr int kSide = 10;  // texels of the test pictures, drawn 16 x 9 times larger

// Draws one overlay texture over the whole window every frame.
class FullScreenQuad : public ComponentOf<FullScreenQuad> {
public:
    Overlay2D::TextureId texture = Overlay2D::kWhite;
    glm::vec4 color{1.0f};
    void onGui() override {
        engine().systemOrAdd<Overlay2D>().addQuad(texture, {0, 0, kWidth, kHeight}, {0, 0, 1, 1}, color);
    }
};

// Coverage of every level 0..255 somewhere, neighbours far apart.
std::vector<std::uint8_t> coverage() {
    std::vector<std::uint8_t> a(std::size_t{kSide} * kSide);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>((i * 97u + 13u) % 256u);
    a[0] = 0;
    a[1] = 255;
    return a;
}

// The same coverage as four channels of one colour.
std::vector<std::uint8_t> asRgba(const std::vector<std::uint8_t>& alpha, std::uint8_t grey) {
    std::vector<std::uint8_t> rgba;
    for (const std::uint8_t a : alpha) rgba.insert(rgba.end(), {grey, grey, grey, a});
    return rgba;
}

PixelBuffer shared(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

class GlOverlayTest : public WindowTest {
protected:
    void SetUp() override {
        startWindow(kWidth, kHeight);
        auto* camera = engine().createObject("Main")->addComponent<Camera>();
        camera->setClearFlags(CameraClear::SolidColor);
        camera->setBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
        quad_ = engine().createObject("Quad")->addComponent<FullScreenQuad>();
    }

    Image draw(Overlay2D::TextureId texture, const glm::vec4& color) {
        quad_->texture = texture;
        quad_->color = color;
        return picture();
    }

    Overlay2D& overlay() { return engine().systemOrAdd<Overlay2D>(); }

    FullScreenQuad* quad_ = nullptr;
};

// An alpha-only texture is a white picture with that coverage: drawn in any
// colour, filtered or not, it gives the very pixels of its RGBA form (white,
// or black drawn in white for a mask such as the scope's lens).
TEST_F(GlOverlayTest, AlphaOnlyTexturesDrawTheSamePixelsAsTheirRgbaForm) {
    const std::vector<std::uint8_t> alpha = coverage();
    struct Case {
        bool smooth;
        std::uint8_t rgbaGrey;  // the colour of the RGBA form
        glm::vec4 rgbaColor;
        glm::vec4 alphaColor;  // the colour the alpha-only form is drawn in
    };
    const glm::vec4 orange{1.0f, 0.6f, 0.2f, 0.9f};
    const Case cases[] = {
        {true, 255, orange, orange},
        {false, 255, orange, orange},
        {true, 0, glm::vec4(1.0f), {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << ", grey " << int(c.rgbaGrey));
        const auto rgba = overlay().createTexture(kSide, kSide, PixelFormat::Rgba8,
                                                  shared(asRgba(alpha, c.rgbaGrey)), c.smooth);
        const auto mask = overlay().createTexture(kSide, kSide, PixelFormat::Alpha8, shared(alpha), c.smooth);
        const Image want = draw(rgba, c.rgbaColor);
        const Image got = draw(mask, c.alphaColor);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        std::set<std::tuple<int, int, int>> colours;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const glm::ivec4 p = got.pixel(x, y);
                colours.insert({p.r, p.g, p.b});
                differing += p != want.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GE(colours.size(), 50u) << "the coverage shows";
        overlay().releaseTexture(rgba);
        overlay().releaseTexture(mask);
    }
}

// One texture whose pixels are replaced, in another format each time, shows
// the new ones at the next frame.
TEST_F(GlOverlayTest, ReplacedPixelsAreUploadedAgainInTheirNewFormat) {
    const auto id =
        overlay().createTexture(kSide, kSide, PixelFormat::Alpha8,
                                shared(std::vector<std::uint8_t>(std::size_t{kSide} * kSide, 255)), false);
    const glm::ivec4 background(51, 102, 153, 255);
    EXPECT_EQ(draw(id, {1, 0, 0, 1}).pixel(kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 0, 255));

    std::vector<std::uint8_t> green;
    for (int i = 0; i < kSide * kSide; ++i) green.insert(green.end(), {0, 255, 0, 255});
    ASSERT_TRUE(overlay().updateTexture(id, kSide, kSide, PixelFormat::Rgba8, shared(green)));
    EXPECT_EQ(draw(id, glm::vec4(1.0f)).pixel(kWidth / 2, kHeight / 2), glm::ivec4(0, 255, 0, 255));

    ASSERT_TRUE(overlay().updateTexture(id, kSide, kSide, PixelFormat::Alpha8,
                                        shared(std::vector<std::uint8_t>(std::size_t{kSide} * kSide, 0))));
    const glm::ivec4 cleared = draw(id, {1, 0, 0, 1}).pixel(kWidth / 2, kHeight / 2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cleared[i], background[i], 1) << "channel " << i;
}

}  // namespace
