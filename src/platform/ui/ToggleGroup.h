#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform::ui {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off (each
// reports its change). Without allowSwitchOff the last toggle that is on
// cannot be turned off, by a click or by code. Members are the active,
// enabled toggles whose group is this component.
class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    bool anyTogglesOn() const;
    // Turns every toggle off, when switching off is allowed.
    void setAllTogglesOff();
};

}  // namespace platform::ui
