#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using platform::ui::RichText;
using platform::ui::TextRun;

namespace {

// One run as "text[size,#rrggbbaa,b]", unset parts left out.
std::string describe(const TextRun& r) {
    std::string s = r.text;
    std::vector<std::string> parts;
    if (r.size) parts.push_back(std::to_string(*r.size));
    if (r.color) {
        char buf[16];
        const glm::vec4 c = *r.color * 255.0f + 0.5f;
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", static_cast<int>(c.r), static_cast<int>(c.g),
                      static_cast<int>(c.b), static_cast<int>(c.a));
        parts.push_back(buf);
    }
    if (r.bold) parts.push_back("b");
    if (!parts.empty()) {
        s += "[";
        for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "," : "") + parts[i];
        s += "]";
    }
    return s;
}

std::vector<std::string> describe(const std::string& markup) {
    std::vector<std::string> out;
    for (const TextRun& r : RichText::parse(markup)) out.push_back(describe(r));
    return out;
}

struct Case {
    const char* markup;
    std::vector<std::string> runs;
};

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, ParsesIntoStyledRuns) { EXPECT_EQ(describe(GetParam().markup), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(Case{"plain", {"plain"}}, Case{"", {}}, Case{"<size=35>42%</size>", {"42%[35]"}},
                      Case{"<size=35>100%</size>", {"100%[35]"}},
                      Case{"Kill <color=#FF0000>3</color> deer", {"Kill ", "3[#ff0000ff]", " deer"}},
                      Case{"<color=#00ff0080>half</color>", {"half[#00ff0080]"}},
                      Case{"<b>HEAD</b> SHOT", {"HEAD[b]", " SHOT"}},
                      Case{"<size=20><b>a<color=#0000FF>b</color></b>c</size>",
                           {"a[20,b]", "b[20,#0000ffff,b]", "c[20]"}},
                      Case{"<size=10>a<size=30>b</size>c</size>", {"a[10]", "b[30]", "c[10]"}},
                      Case{"<b>unclosed", {"unclosed[b]"}},
                      // Not tags: shown as written.
                      Case{"a < b > c", {"a < b > c"}}, Case{"<i>x</i>", {"<i>x</i>"}},
                      Case{"<size=abc>x", {"<size=abc>x"}}, Case{"<size=-3>x", {"<size=-3>x"}},
                      Case{"<color=#12345>x", {"<color=#12345>x"}}, Case{"x</b>", {"x</b>"}},
                      Case{"<b>x</size>y</b>", {"x</size>y[b]"}}, Case{"<<b>x</b>", {"<", "x[b]"}},
                      Case{"<color=red>r</color>", {"r[#ff0000ff]"}},
                      Case{"<size=\"12\">q</size>", {"q[12]"}}));

TEST(RichTextPlain, DropsOnlyRecognisedTags) {
    EXPECT_EQ(RichText::plain("<size=35>7%</size>"), "7%");
    EXPECT_EQ(RichText::plain("<b>1 < 2</b><x>"), "1 < 2<x>");
}

TEST(RichTextColor, AcceptsSixOrEightHexDigits) {
    EXPECT_EQ(RichText::parseColor("#ff8000"), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(RichText::parseColor("00000000"), glm::vec4(0.0f));
    for (const char* bad : {"#fff", "#gg0000", "#1234567", ""})
        EXPECT_FALSE(RichText::parseColor(bad)) << bad;
}

}  // namespace
