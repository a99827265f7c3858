#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

class DrawList;
class UiRect;

// Base of the widgets that draw something (Text, Image). It sits beside a
// UiRect on the same object; without one it draws nothing and is never hit.
// The colour drawn is color x tint, where the tint is set by a Selectable
// that targets this graphic (pressed, disabled). Only raycast targets take
// pointer hits.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 drawColor() const { return color * tint_; }

    UiRect* uiRect() const;
    // Empty when there is no UiRect.
    Rect screenRect() const;

    // Appends this widget's triangles to list, in screen pixels.
    virtual void draw(DrawList& list) const = 0;

private:
    glm::vec4 tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace platform::ui
