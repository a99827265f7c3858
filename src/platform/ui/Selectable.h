#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

struct PointerEvent;

// Base of the widgets that react to pointers (Button, Toggle, Slider). The
// UiSystem hands it the pointer that pressed on its graphic (or on a graphic
// of a child object), then the drags and the release of that same pointer.
// An uninteractable selectable swallows its pointers and does nothing, so a
// widget beneath it does not get them either.
//
// The target graphic (by default the Graphic on the same object) is tinted
// each frame: disabledColor when not interactable, pressedColor while held,
// normalColor otherwise.
class Selectable : public Component {
public:
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool pressed() const { return pressed_; }

    glm::vec4 currentTint() const;
    Graphic* graphic() const;

    // Called by the UiSystem for an interactable, active and enabled selectable.
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // inside: the release was over this selectable.
    virtual void pointerUp(const PointerEvent&, bool /*inside*/) {}

    void setPressed(bool pressed) { pressed_ = pressed; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace platform::ui
