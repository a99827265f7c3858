/*
 * Polls the selectable each frame and touches the icon only when its own active state differs from
 * the wanted one.
 */
#include "frontend/LockBadge.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

void LockBadge::onFrame() {
    const auto* selectable = getComponent<platform::ui::Selectable>();
    platform::GameObject* icon = lock.get();
    if (!selectable || !icon) return;
    const bool locked = !selectable->interactable();
    if (icon->activeSelf() != locked) icon->setActive(locked);
}
