#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

class Canvas;

// Placement of a widget inside its parent's rectangle. Anchors and pivot are
// fractions of the parent rectangle with (0, 0) at its top-left and (1, 1) at
// its bottom-right; anchoredPosition and sizeDelta are in reference pixels of
// the enclosing Canvas (y grows downwards).
//   size   = (anchorMax - anchorMin) * parentSize + sizeDelta * scale
//   pivot point = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize
//                 + anchoredPosition * scale
//   rect min    = pivot point - pivot * size
// The parent rectangle is that of the nearest ancestor with a UiRect, or the
// screen when an ancestor is the root Canvas first; an object carrying the
// root Canvas always fills the screen.
class UiRect : public ComponentOf<UiRect> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Stretches over the whole parent rectangle.
    void stretch();
    // Fixed size at an anchor point (anchorMin = anchorMax = anchor, pivot = anchor).
    void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in logical screen pixels, computed from the parents now.
    Rect screenRect() const;
    // The scale factor of the enclosing Canvas (1 without one).
    float scaleFactor() const;
    // The nearest Canvas on this object or above, or nullptr.
    Canvas* canvas() const;
};

}  // namespace platform::ui
