/*
 * Picks a selectable's colour and graphic: disabledColor outranks pressedColor, and an empty
 * targetGraphic falls back to the object's own Graphic.
 */
#include "platform/ui/Selectable.h"

namespace platform::ui {

glm::vec4 Selectable::currentTint() const {
    if (!interactable_) return disabledColor;
    if (pressed_) return pressedColor;
    return normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

}  // namespace platform::ui
