#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {

void Text::draw(DrawList& list) const {
    const UiRect* r = uiRect();
    if (r == nullptr || text_.empty()) return;
    const float scale = r->scaleFactor();
    std::vector<TextRun> runs = richText ? RichText::parse(text_) : std::vector<TextRun>{TextRun{text_, {}, {}, false}};
    for (TextRun& run : runs) {
        if (run.color) run.color = *run.color * tint();
    }
    TextLayout::Style style;
    style.size = static_cast<float>(fontSize) * scale;
    style.color = drawColor();
    style.bold = bold;
    style.alignment = alignment;
    style.lineSpacing = lineSpacing;
    style.markupSizeScale = scale;
    TextLayout::draw(TextLayout::layout(runs, r->screenRect(), style), list);
}

}  // namespace platform::ui
