#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class UiRect;

// A value between minValue and maxValue set by dragging a pointer along the
// slider's rectangle, left (min) to right (max). The value is always clamped
// to the range and, with wholeNumbers, rounded to the nearest integer; it is
// re-applied when the range or wholeNumbers change. onValueChanged runs only
// when the stored value changes. The optional fill rectangle is stretched from
// the left to the value; the optional handle is anchored at it.
class Slider : public ComponentOf<Slider, Selectable> {
public:
    UiEvent<float> onValueChanged;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // A max below min is swapped with it.
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // (value - min) / (max - min), 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void pointerDown(const PointerEvent& event) override;
    void pointerDrag(const PointerEvent& event) override;

private:
    float constrain(float v) const;
    void apply(float v, bool notify);
    void updateVisuals() const;
    void setFromPointer(const PointerEvent& event);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace platform::ui
