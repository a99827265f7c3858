#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/DrawList.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"

namespace platform::ui {

// Places styled runs inside a rectangle: words wrap at the rectangle's width
// when wrap is on, '\n' always breaks, lines align horizontally and the block
// vertically as asked. Text that does not fit overflows the rectangle (it is
// never cut).
class TextLayout {
public:
    struct Style {
        float size = 24.0f;
        glm::vec4 color{1.0f};
        bool bold = false;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;
        // Multiplies the sizes given by <size=N> markup (the Canvas scale).
        float markupSizeScale = 1.0f;
    };
    struct Glyph {
        char32_t codepoint = 0;
        Rect rect;  // the glyph's box in screen pixels (empty for spaces)
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        glm::vec4 color{1.0f};
        bool bold = false;
        float size = 0.0f;
    };
    struct Line {
        std::string text;
        float width = 0.0f;
        float height = 0.0f;
        glm::vec2 origin{0.0f};  // left end of the line's top edge
    };
    struct Result {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
    };

    static Result layout(const std::vector<TextRun>& runs, const Rect& rect, const Style& style);
    static void draw(const Result& result, DrawList& list);
};

}  // namespace platform::ui
