/*
 * Checks the steps in order on each Escape press and returns straight after the first back
 * operation, so a panel revealed by it is not closed by the same press.
 */
#include "frontend/PanelBackKey.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void PanelBackKey::add(platform::ObjectRef panel, std::function<void()> back) {
    steps.push_back({panel, std::move(back)});
}

bool PanelBackKey::backOut() const {
    for (const Step& step : steps) {
        platform::GameObject* panel = step.panel.get();
        // A panel under a hidden parent does not count as showing.
        if (panel && panel->activeInHierarchy() && step.back) {
            step.back();
            return true;
        }
    }
    return false;
}

void PanelBackKey::onFrame() {
    if (platform::input::Input::getKeyDown(platform::input::Key::Escape)) backOut();
}
