/*
 * Looks up the neighbouring UiRect on every call, so no pointer to it is kept.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiRect.h"

namespace platform::ui {

UiRect* Graphic::uiRect() const { return getComponent<UiRect>(); }

Rect Graphic::screenRect() const {
    const UiRect* r = uiRect();
    return r != nullptr ? r->screenRect() : Rect{};
}

}  // namespace platform::ui
