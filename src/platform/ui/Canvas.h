#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// Root of a widget tree: every UiRect below this object lays out inside the
// whole screen. Sizes and positions below it are in reference pixels; the
// scale factor maps them to logical screen pixels so that a layout made for
// the reference resolution holds on other aspect ratios:
//   scale = (W / refW)^(1 - match) * (H / refH)^match
// (match 0 follows the width, 1 the height, between blends logarithmically).
// Canvases draw in ascending sortOrder; equal orders draw in creation order.
// A Canvas below another Canvas belongs to the outer tree.
class Canvas : public ComponentOf<Canvas> {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    float scaleFactor() const;
    // The whole screen in logical pixels.
    Rect screenRect() const;
    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::ui
