#include "hunt/EscapePause.h"

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"

namespace {
bool shown(const platform::ObjectRef& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

void EscapePause::onFrame() {
    if (!platform::input::Input::getKeyDown(platform::input::Key::Escape)) return;
    GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    if (!flow) return;
    if (shown(flow->pausedPanel)) {
        flow->OnTapResume();
    } else if (!shown(flow->ObjectivePanel) && !shown(flow->successPanel) && !shown(flow->failedPanel) &&
               !shown(flow->loadingPanel)) {
        flow->OnTapPause();
    }
}
