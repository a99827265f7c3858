/*
 * Holds an on/off state, shows it through the check graphic and keeps it exclusive within a group.
 * Clicks and both setters go through apply, where the group's rules are enforced.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace platform::ui {

void Toggle::setIsOn(bool on) { apply(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    ToggleGroup* g = group.get();
    // An inactive toggle or group is not bound by the group's rules, so such a toggle changes
    // freely.
    const bool grouped = g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && isOn_ && !g->allowSwitchOff) {
        bool otherOn = false;
        for (const Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn());
        if (!otherOn) return;  // the group keeps one toggle on
    }
    if (on == isOn_) return;
    // Set before any handler runs, so the handlers of the toggles switched off below already find
    // this one on.
    isOn_ = on;
    showCheck();
    if (grouped && on) {
        for (Toggle* t : g->toggles()) {
            if (t != this && t->isOn()) {
                t->isOn_ = false;
                t->showCheck();
                if (notify) t->onValueChanged.invoke(false);
            }
        }
    }
    if (notify) onValueChanged.invoke(on);
}

void Toggle::onEnable() { showCheck(); }

void Toggle::pointerUp(const PointerEvent&, bool inside) {
    if (inside) setIsOn(!isOn_);
}

void Toggle::showCheck() const {
    if (Graphic* check = checkGraphic.get()) check->setEnabled(isOn_);
}

}  // namespace platform::ui
