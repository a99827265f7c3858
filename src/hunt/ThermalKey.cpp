/*
 * Asks the UI what lies at the centre of the button's screen rectangle and clicks only if that is
 * the button itself.
 */
#include "hunt/ThermalKey.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

void ThermalKey::onFrame() {
    if (!platform::input::Input::getKeyDown(platform::input::Key::T)) return;
    platform::ui::Button* b = button.get();
    if (!b || !b->isActiveAndEnabled() || !b->interactable()) return;
    const auto* rect = b->gameObject().getComponent<platform::ui::UiRect>();
    if (!rect) return;
    const platform::ui::Rect r = rect->screenRect();
    const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // With something else on top the press is dropped, not kept until the button is free.
    if (platform::ui::UiSystem::current().selectableAt(centre) == b) b->click();
}
