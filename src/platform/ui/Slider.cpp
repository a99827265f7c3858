/*
 * Keeps a number inside a range and mirrors it in the horizontal anchors of a fill and a handle.
 * Setters, range changes and pointer positions all end in apply, which constrains the value,
 * stores it, moves the visuals and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {

void Slider::setRange(float min, float max) {
    // std::clamp in constrain is undefined when the low end is above the high end, so the ends are
    // ordered before apply runs.
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    apply(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    apply(value_, true);
}

void Slider::setValue(float value) { apply(value, true); }

void Slider::setValueWithoutNotify(float value) { apply(value, false); }

float Slider::normalizedValue() const {
    if (max_ - min_ <= 0.0f) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float t) {
    // std::clamp lets NaN through, so it is turned into the low end first.
    if (std::isnan(t)) t = 0.0f;
    setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::onEnable() { updateVisuals(); }

void Slider::pointerDown(const PointerEvent& event) { setFromPointer(event); }

void Slider::pointerDrag(const PointerEvent& event) { setFromPointer(event); }

float Slider::constrain(float v) const {
    // NaN would compare unequal to itself in apply and report a change each time.
    if (std::isnan(v)) v = min_;
    // Rounded first, then clamped: a range with fractional ends keeps them reachable.
    if (whole_) v = std::round(v);
    return std::clamp(v, min_, max_);
}

void Slider::apply(float v, bool notify) {
    const float next = constrain(v);
    const bool changed = next != value_;
    value_ = next;
    // Runs even for an unchanged value, because the range may have moved: 5 sits at 0.5 in 0 to 10
    // but at 0.25 in 0 to 20.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::updateVisuals() const {
    const float t = normalizedValue();
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::setFromPointer(const PointerEvent& event) {
    const UiRect* r = getComponent<UiRect>();
    if (r == nullptr) return;
    const Rect rect = r->screenRect();
    if (rect.width <= 0.0f) return;
    // With rect.x 100 and width 200, a pointer at 150 gives 0.25; one at 350 gives 1.25, which is
    // clamped to 1.
    setNormalizedValue((event.position.x - rect.x) / rect.width);
}

}  // namespace platform::ui
