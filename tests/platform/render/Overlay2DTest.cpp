/*
 * Queues rectangles and textured quads on the 2D overlay and checks the vertices, draw batches and
 * textures that result. Geometry is appended in call order, and a new batch begins when the
 * texture or the clip differs from the one before. Running a frame empties the geometry, while
 * textures stay until they are released.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Overlay2D.h"
#include "support/EngineTest.h"

using namespace platform;
using namespace platform::render;

namespace {

class Overlay2DTest : public EngineTest {};

TEST_F(Overlay2DTest, RunsOfOneTextureAndClipShareABatch) {
    Overlay2D& o = engine().systemOrAdd<Overlay2D>();
    const auto font = o.createTexture(2, 2, std::vector<std::uint8_t>(16, 255));
    o.addRect({0, 0, 10, 10}, {1, 0, 0, 1});
    o.addRect({10, 0, 10, 10}, {0, 1, 0, 1});
    o.addQuad(font, {0, 20, 8, 8}, {0, 0, 0.5f, 0.5f}, glm::vec4(1.0f));
    o.setClip({0, 0, 50, 50});
    o.addQuad(font, {0, 30, 8, 8}, {0, 0, 1, 1}, glm::vec4(1.0f));
    o.clearClip();
    o.addQuad(font, {0, 40, 8, 8}, {0, 0, 1, 1}, glm::vec4(1.0f));
    // Six vertices a quad: the two plain rectangles fill batch 0 (0 to 11), the first font quad
    // batch 1 (12 to 17), the clipped one batch 2 (18 to 23), and clearing the clip opens batch 3
    // at 24.
    ASSERT_EQ(o.batches().size(), 4u);
    EXPECT_EQ(o.batches()[0].texture, Overlay2D::kWhite);
    EXPECT_EQ(o.batches()[0].vertexCount, 12u);
    EXPECT_TRUE(o.batches()[2].clipped);
    EXPECT_EQ(o.batches()[3].firstVertex, 24u);
    EXPECT_EQ(o.vertices().size(), 30u);
    // Quad corners: top-left first, uv rectangle mapped corner to corner.
    const Overlay2D::Vertex& tl = o.vertices()[12];
    EXPECT_EQ(tl.position, glm::vec2(0, 20));
    EXPECT_EQ(tl.uv, glm::vec2(0, 0));
    EXPECT_EQ(o.vertices()[17].position, glm::vec2(8, 28));
    EXPECT_EQ(o.vertices()[17].uv, glm::vec2(0.5f, 0.5f));

    engine().runFrame();
    EXPECT_TRUE(o.vertices().empty()) << "emptied at the start of every frame";
    EXPECT_NE(o.texture(font), nullptr) << "textures stay";
}

TEST_F(Overlay2DTest, TexturesAreVersionedPaddedAndReleased) {
    Overlay2D& o = engine().systemOrAdd<Overlay2D>();
    const auto id = o.createTexture(4, 2, {1, 2, 3});
    ASSERT_NE(o.texture(id), nullptr);
    // Three bytes were given for a 4 by 2 image of four bytes a pixel, so the rest is padded: 4 *
    // 2 * 4 = 32.
    EXPECT_EQ(o.texture(id)->pixels->size(), 32u);
    const auto v = o.texture(id)->version;
    EXPECT_TRUE(o.updateTexture(id, 1, 1, {9, 9, 9, 9}));
    EXPECT_GT(o.texture(id)->version, v);
    EXPECT_EQ(o.texture(id)->width, 1);
    // The built-in white texture refuses updates, and so does a released id below.
    EXPECT_FALSE(o.updateTexture(Overlay2D::kWhite, 1, 1, {}));
    o.releaseTexture(id);
    EXPECT_EQ(o.texture(id), nullptr);
    EXPECT_FALSE(o.updateTexture(id, 1, 1, {}));
}

}  // namespace
