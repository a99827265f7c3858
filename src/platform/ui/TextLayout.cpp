/*
 * Turns styled runs into positioned glyph quads. layout decodes the runs into one flat list of
 * characters, breakLines cuts that list into lines, and a first pass measures them. The total
 * height must be known before a second pass can align the block and place the glyphs. draw then
 * sends the finished quads to a DrawList, so a Result can be drawn repeatedly without another
 * layout.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {
namespace {

struct Char {
    char32_t cp;
    float size;
    glm::vec4 color;
    bool bold;
};

using CharLine = std::vector<Char>;

// Kerning applies between characters of the same weight, since a pair across regular and bold
// belongs to no single font.
float advanceOf(const Char& c, const Char* previous) {
    const Font& font = Font::get(c.bold);
    float w = font.advance(c.cp, c.size);
    if (previous != nullptr && previous->bold == c.bold) w += font.kerning(previous->cp, c.cp, c.size);
    return w;
}

// Width without trailing spaces.
float widthOf(const CharLine& line) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1].cp == ' ') --end;
    float w = 0.0f;
    for (std::size_t i = 0; i < end; ++i) w += advanceOf(line[i], i > 0 ? &line[i - 1] : nullptr);
    return w;
}

// Greedy wrapping. With advances of 10, no kerning and a width of 50, "ab cdef" overflows at 'e'
// (60); the line is cut at the space, "cd" moves down, and the lines become "ab" and "cdef".
std::vector<CharLine> breakLines(const std::vector<Char>& chars, float maxWidth, bool wrap) {
    std::vector<CharLine> lines;
    CharLine current;
    float width = 0.0f;
    for (const Char& c : chars) {
        if (c.cp == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            width = 0.0f;
            continue;
        }
        const float w = advanceOf(c, current.empty() ? nullptr : &current.back());
        // A space does not start a new line, and the first character of a line is accepted even if
        // too wide, so each line makes progress. The 0.01 absorbs rounding when text fits exactly.
        if (wrap && maxWidth > 0.0f && c.cp != ' ' && !current.empty() && width + w > maxWidth + 0.01f) {
            // Staying at current.size() means no space was found: the word is longer than the line
            // and breaks right before c.
            std::size_t space = current.size();
            for (std::size_t i = current.size(); i-- > 0;) {
                if (current[i].cp == ' ') {
                    space = i;
                    break;
                }
            }
            CharLine rest;
            if (space < current.size()) {
                // The + 1 drops the space at the break, so the next line does not start with it.
                rest.assign(current.begin() + static_cast<std::ptrdiff_t>(space) + 1, current.end());
                current.resize(space);
            }
            lines.push_back(std::move(current));
            current = std::move(rest);
            width = widthOf(current);
        }
        // Computed again because a wrap may have changed which character comes before c, and with
        // it the kerning.
        width += advanceOf(c, current.empty() ? nullptr : &current.back());
        current.push_back(c);
    }
    // The last line is added even when empty, so empty text yields one line and a final '\n'
    // yields a blank one.
    lines.push_back(std::move(current));
    return lines;
}

}  // namespace

TextLayout::Result TextLayout::layout(const std::vector<TextRun>& runs, const Rect& rect,
                                      const Style& style) {
    std::vector<Char> chars;
    for (const TextRun& run : runs) {
        // markupSizeScale applies to a run's own size; style.size is used as given. A run can add
        // bold but not remove it.
        const Char proto{0, run.size ? static_cast<float>(*run.size) * style.markupSizeScale : style.size,
                         run.color.value_or(style.color), run.bold || style.bold};
        for (std::size_t i = 0; i < run.text.size();) {
            Char c = proto;
            c.cp = utf8::next(run.text, i);
            // Dropped so that "\r\n" breaks once.
            if (c.cp == '\r') continue;
            chars.push_back(c);
        }
    }

    const std::vector<CharLine> charLines = breakLines(chars, rect.width, style.wrap);
    const Font& metrics = Font::regular();
    Result result;
    float total = 0.0f;
    std::vector<float> maxSizes;
    for (const CharLine& line : charLines) {
        // An empty line has no characters to measure, so it takes the height of the style's size.
        float biggest = line.empty() ? style.size : 0.0f;
        for (const Char& c : line) biggest = std::max(biggest, c.size);
        maxSizes.push_back(biggest);
        Line out;
        out.width = widthOf(line);
        out.height = metrics.lineHeight(biggest) * style.lineSpacing;
        for (const Char& c : line) utf8::append(out.text, c.cp);
        total += out.height;
        result.lines.push_back(std::move(out));
    }

    // Relies on the order of TextAlignment, three columns to a row: LowerCenter is 7, so column 1
    // and row 2.
    const int a = static_cast<int>(style.alignment);
    const int column = a % 3;
    const int row = a / 3;
    float y = rect.y;
    // A block taller than the rectangle overflows equally at both ends: height 40 and total 60
    // start it 10 above the top.
    if (row == 1) y = rect.y + (rect.height - total) * 0.5f;
    if (row == 2) y = rect.yMax() - total;

    for (std::size_t li = 0; li < charLines.size(); ++li) {
        Line& line = result.lines[li];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.xMax() - line.width;
        line.origin = {x, y};
        // The largest size on the line sets the baseline, so characters of mixed sizes stand on
        // the same one.
        const float baseline = y + metrics.ascent(maxSizes[li]);
        const CharLine& chars2 = charLines[li];
        for (std::size_t i = 0; i < chars2.size(); ++i) {
            const Char& c = chars2[i];
            const Font& font = Font::get(c.bold);
            // Must follow the same kerning rule as advanceOf, or the glyphs would not match the
            // width used for wrapping and alignment.
            if (i > 0 && chars2[i - 1].bold == c.bold) x += font.kerning(chars2[i - 1].cp, c.cp, c.size);
            const Font::Glyph* g = font.glyph(c.cp);
            // Glyph boxes are stored at the font's baked height: with 48 baked, size 24 scales
            // them by 0.5.
            const float s = c.size / font.bakedHeight();
            Glyph out;
            out.codepoint = c.cp;
            out.rect = Rect{x + g->offset.x * s, baseline + g->offset.y * s, g->size.x * s, g->size.y * s};
            out.uvMin = g->uvMin;
            out.uvMax = g->uvMax;
            out.color = c.color;
            out.bold = c.bold;
            out.size = c.size;
            result.glyphs.push_back(out);
            x += font.advance(c.cp, c.size);
        }
        y += line.height;
    }
    return result;
}

void TextLayout::draw(const Result& result, DrawList& list) {
    for (const Glyph& g : result.glyphs) {
        if (g.rect.width <= 0.0f || g.rect.height <= 0.0f) continue;
        const Font& font = Font::get(g.bold);
        if (!font.loaded()) continue;
        list.addQuad(g.rect, g.color, font.atlas(), g.uvMin, g.uvMax);
    }
}

}  // namespace platform::ui
