/*
 * Finds a group's members by searching the engine's toggles on each call, so there is no list to
 * maintain when toggles come and go.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/Toggle.h"

namespace platform::ui {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : engine().findObjectsOfType<Toggle>()) {
        if (t->isActiveAndEnabled() && t->group.get() == this) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    for (const Toggle* t : toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

void ToggleGroup::setAllTogglesOff() {
    if (!allowSwitchOff) return;
    // Goes through setIsOn, so each toggle that was on notifies its listeners.
    for (Toggle* t : toggles()) t->setIsOn(false);
}

}  // namespace platform::ui
