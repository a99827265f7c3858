/*
 * Routes the Escape key to the flow controller's own pause and resume handlers. The paused panel
 * is tested first because coveredByPanel counts it as well.
 */
#include "hunt/EscapePause.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void EscapePause::onFrame() {
    if (!platform::input::Input::getKeyDown(platform::input::Key::Escape)) return;
    GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    if (!flow) return;
    if (flow->pausedPanel && flow->pausedPanel->activeInHierarchy()) {
        flow->OnTapResume();
    } else if (!flow->coveredByPanel()) {
        flow->OnTapPause();
    }
}
