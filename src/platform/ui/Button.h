#pragma once

#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

// Clicked when a pointer presses and releases over it while interactable.
// Before the handlers run, the clip named clickClip is played on the clip
// player of clickAnimation, when both are set and the object has one.
class Button : public ComponentOf<Button, Selectable> {
public:
    UiEvent<> onClick;
    ObjectRef clickAnimation;
    std::string clickClip;

    // What a click does; also callable from code (ignores interactable).
    void click();

    void pointerUp(const PointerEvent& event, bool inside) override;
};

}  // namespace platform::ui
