#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace platform::ui {

// Style of an immediate-mode label; fontSize in logical screen pixels.
struct GuiStyle {
    int fontSize = 14;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    bool wordWrap = false;
};

// Immediate-mode labels, called from Component::onGui. Rectangles are in
// logical screen pixels (no Canvas scaling). Each GUI pass starts empty; the
// labels of the last pass are drawn over every Canvas and stay readable by
// tests until the next pass begins.
class Gui {
public:
    struct Label {
        Rect rect;
        std::string text;
        GuiStyle style;
    };

    static void label(const Rect& rect, std::string text, const GuiStyle& style = {});
    static const std::vector<Label>& labels();

    // Used by the UiSystem around the GUI hooks.
    static void beginPass();
    static void reset();
};

}  // namespace platform::ui
