#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"

namespace platform::ui {

// A text label. fontSize is in reference pixels of the enclosing Canvas. With
// richText on, the markup of RichText is applied and not shown. Lines wrap at
// word boundaries to the rectangle's width; '\n' breaks a line.
class Text : public ComponentOf<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string text, int size = 24) : fontSize(size), text_(std::move(text)) {
        raycastTarget = false;
    }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    int fontSize = 24;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    bool richText = true;
    // Line height as a multiple of the font size.
    float lineSpacing = 1.0f;

    void draw(DrawList& list) const override;

private:
    // The last layout and what it was made from: a label that did not change
    // since the last frame is not laid out again.
    struct Laid {
        std::string text;
        bool richText = false;
        Rect rect;
        glm::vec4 tint{0.0f};
        TextLayout::Style style;
        TextLayout::Result result;
        bool valid = false;
    };

    std::string text_;
    mutable Laid laid_;
};

}  // namespace platform::ui
