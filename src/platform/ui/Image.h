#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace platform::ui {

class Sprite;

// A coloured rectangle, optionally textured by a sprite. A filled image shows
// only the part given by fillAmount (always within 0..1):
//   Horizontal: from the left (origin 0) or the right (origin 1);
//   Vertical:   from the bottom (origin 0) or the top (origin 1);
//   Radial360:  a pie sweep starting at the bottom (0), left (1), top (2) or
//               right (3), clockwise unless fillClockwise is false.
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(glm::vec4 colour) { color = colour; }

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN reads as 0.
    void setFillAmount(float amount);

    void draw(DrawList& list) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform::ui
