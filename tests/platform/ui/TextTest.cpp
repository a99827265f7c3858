#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/EngineTest.h"

using platform::ui::DrawList;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::RichText;
using platform::ui::Text;
using platform::ui::TextAlignment;
using platform::ui::TextLayout;

namespace {

class TextTest : public EngineTest {};

std::vector<std::string> lineTexts(const TextLayout::Result& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(l.text);
    return out;
}

TEST_F(TextTest, DejaVuIsLoadedAndBoldIsWider) {
    ASSERT_TRUE(Font::regular().loaded());
    ASSERT_TRUE(Font::bold().loaded());
    const float regular = Font::regular().measure("HEAD SHOT", 40);
    EXPECT_GT(regular, 100.0f);
    EXPECT_LT(regular, 400.0f);
    EXPECT_GT(Font::bold().measure("HEAD SHOT", 40), regular);
    EXPECT_NEAR(Font::regular().measure("HEAD SHOT", 80), 2 * regular, 0.01f);
}

// Kerning is read whole when the face loads; a codepoint the atlas lacks is
// drawn as '?' and kerns as one.
TEST_F(TextTest, KerningPairsTightenAndOutsideCodepointsKernAsTheQuestionMark) {
    for (const Font* font : {&Font::regular(), &Font::bold()}) {
        EXPECT_LT(font->kerning('A', 'V', 40), -1.0f);
        EXPECT_LT(font->kerning('T', 'o', 40), -1.0f);
        EXPECT_FLOAT_EQ(font->kerning('H', 'H', 40), 0.0f);
        EXPECT_NEAR(font->kerning('A', 'V', 80), 2 * font->kerning('A', 'V', 40), 1e-4f);
        EXPECT_FLOAT_EQ(font->kerning(U'\u0100', 'V', 40), font->kerning('?', 'V', 40));
        EXPECT_NEAR(font->measure("AV", 40),
                    font->advance('A', 40) + font->advance('V', 40) + font->kerning('A', 'V', 40), 1e-4f);
    }
}

TEST_F(TextTest, MissingFontLogsOnceAndFallsBackToAFixedAdvance) {
    Font missing("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NEAR(missing.measure("abcd", 20), 4 * 0.55f * 20, 1e-3f);
    EXPECT_EQ(platform::Log::lines().size(), 1u);
    EXPECT_EQ(missing.atlas(), nullptr);
    EXPECT_FLOAT_EQ(missing.kerning('A', 'V', 20), 0.0f);
}

TEST_F(TextTest, MarkupIsLaidOutNotShown) {
    const auto result = TextLayout::layout(RichText::parse("<size=35>42%</size>"), Rect{0, 0, 300, 100}, {});
    EXPECT_EQ(lineTexts(result), std::vector<std::string>{"42%"});
    ASSERT_EQ(result.glyphs.size(), 3u);
    EXPECT_EQ(result.glyphs[0].size, 35.0f);
}

TEST_F(TextTest, WordsWrapToTheWidthAndNewlinesBreak) {
    TextLayout::Style style;
    style.size = 20;
    const float width = Font::regular().measure("Kill 5 deer", 20) + 1;
    const auto r = TextLayout::layout({{"Kill 5 deer in 2 min\nGood luck", {}, {}, false}},
                                      Rect{0, 0, width, 200}, style);
    EXPECT_EQ(lineTexts(r), (std::vector<std::string>{"Kill 5 deer", "in 2 min", "Good luck"}));
    for (const auto& line : r.lines) EXPECT_LE(line.width, width);
    style.wrap = false;
    EXPECT_EQ(
        TextLayout::layout({{"Kill 5 deer in 2", {}, {}, false}}, Rect{0, 0, 10, 10}, style).lines.size(),
        1u);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsRect) {
    const Rect box{100, 100, 400, 200};
    struct Case {
        TextAlignment alignment;
        float leftGap;  // share of the free width left of the line
        float topGap;   // share of the free height above the block
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, 0},     {TextAlignment::MiddleCenter, 0.5f, 0.5f},
                          {TextAlignment::LowerRight, 1, 1},    {TextAlignment::UpperRight, 1, 0},
                          {TextAlignment::MiddleLeft, 0, 0.5f}, {TextAlignment::LowerCenter, 0.5f, 1}};
    for (const Case& c : cases) {
        TextLayout::Style style;
        style.size = 30;
        style.alignment = c.alignment;
        const auto r = TextLayout::layout({{"3/10", {}, {}, false}}, box, style);
        ASSERT_EQ(r.lines.size(), 1u);
        const auto& line = r.lines[0];
        EXPECT_NEAR(line.origin.x, box.x + (box.width - line.width) * c.leftGap, 0.01f);
        EXPECT_NEAR(line.origin.y, box.y + (box.height - line.height) * c.topGap, 0.01f);
    }
}

TEST_F(TextTest, TextWidgetScalesWithTheCanvasAndDrawsGlyphsInsideItsRect) {
    platform::GameObject* root = uitest::canvas(engine(), 0, 1.0f);
    platform::GameObject* o = uitest::placed(engine(), root, "Timer", {0.5f, 0}, {0, 10}, {300, 60});
    auto* text = o->addComponent<Text>("2:5", 40);
    text->alignment = TextAlignment::UpperCenter;
    DrawList small;
    text->draw(small);
    platform::Screen::setSize(2560, 1440);
    DrawList big;
    text->draw(big);
    ASSERT_FALSE(small.empty());
    EXPECT_NEAR(big.bounds().width, 2 * small.bounds().width, 0.05f);
    const Rect rect = o->getComponent<platform::ui::UiRect>()->screenRect();
    EXPECT_GE(big.bounds().x, rect.x);
    EXPECT_LE(big.bounds().xMax(), rect.xMax());
    text->color = {1, 0, 0, 1};
    DrawList red;
    text->draw(red);
    EXPECT_EQ(red.vertices()[0].color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
