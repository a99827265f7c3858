/*
 * A release inside the button counts as a click, which starts the optional animation and then
 * invokes the handlers. An empty clickClip calls the player's play() without a name.
 */
#include "platform/ui/Button.h"

#include "platform/anim/ClipPlayer.h"

namespace platform::ui {

void Button::click() {
    if (GameObject* target = clickAnimation.get()) {
        if (anim::ClipPlayer* player = target->getComponent<anim::ClipPlayer>()) {
            if (clickClip.empty()) {
                player->play();
            } else {
                player->play(clickClip);
            }
        }
    }
    onClick.invoke();
}

void Button::pointerUp(const PointerEvent&, bool inside) {
    if (inside) click();
}

}  // namespace platform::ui
