#include "hunt/HuntPointerLock.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/Screen.h"

void HuntPointerLock::onFrame() {
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    platform::Screen::setPointerLocked(flow && !flow->coveredByPanel());
}

void HuntPointerLock::onDisable() { platform::Screen::setPointerLocked(false); }
