#include "platform/ui/Toggle.h"

namespace platform::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showCheck();
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheck();
}

void Toggle::onEnable() { showCheck(); }

void Toggle::pointerUp(const PointerEvent&, bool inside) {
    if (inside) setIsOn(!isOn_);
}

void Toggle::showCheck() const {
    if (Graphic* check = checkGraphic.get()) check->setEnabled(isOn_);
}

}  // namespace platform::ui
