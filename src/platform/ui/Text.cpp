/*
 * Draws a label from a cached layout. draw gathers everything the layout depends on, compares it
 * with what the cache was made from, and parses and lays out again when something differs.
 */
#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {

namespace {

// Has to compare each field of Style: one left out could change without the cached layout being
// rebuilt.
bool sameStyle(const TextLayout::Style& a, const TextLayout::Style& b) {
    return a.size == b.size && a.color == b.color && a.bold == b.bold && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.markupSizeScale == b.markupSizeScale;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void Text::draw(DrawList& list) const {
    const UiRect* r = uiRect();
    if (r == nullptr || text_.empty()) return;
    const float scale = r->scaleFactor();
    TextLayout::Style style;
    style.size = static_cast<float>(fontSize) * scale;
    style.color = drawColor();
    style.bold = bold;
    style.alignment = alignment;
    style.lineSpacing = lineSpacing;
    // style.size is already scaled, but sizes from markup are not: <size=20> at scale 2 becomes
    // 40.
    style.markupSizeScale = scale;
    const Rect rect = r->screenRect();
    const glm::vec4 t = tint();
    Laid& l = laid_;
    if (!l.valid || l.text != text_ || l.richText != richText || !sameRect(l.rect, rect) || l.tint != t ||
        !sameStyle(l.style, style)) {
        std::vector<TextRun> runs =
            richText ? RichText::parse(text_) : std::vector<TextRun>{TextRun{text_, {}, {}, false}};
        for (TextRun& run : runs) {
            // A run with its own colour does not use style.color, so the tint is multiplied in
            // here.
            if (run.color) run.color = *run.color * t;
        }
        l.result = TextLayout::layout(runs, rect, style);
        l.text = text_;
        l.richText = richText;
        l.rect = rect;
        l.tint = t;
        l.style = style;
        l.valid = true;
    }
    TextLayout::draw(l.result, list);
}

}  // namespace platform::ui
