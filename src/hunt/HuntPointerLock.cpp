#include "hunt/HuntPointerLock.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

void HuntPointerLock::onFrame() {
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    // An overlay that holds the game (an ad) needs the pointer for its controls.
    platform::Screen::setPointerLocked(flow && !flow->coveredByPanel() && !engine().gameHeld());
}

void HuntPointerLock::onDisable() { platform::Screen::setPointerLocked(false); }
