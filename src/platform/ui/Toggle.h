#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class ToggleGroup;

// An on/off switch flipped by a click. The check graphic (a child Image, say)
// is enabled exactly while the toggle is on. onValueChanged runs only when the
// value really changes. In a group, turning on turns the group's others off
// (see ToggleGroup).
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> checkGraphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    void pointerUp(const PointerEvent& event, bool inside) override;

private:
    void showCheck() const;
    void apply(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace platform::ui
