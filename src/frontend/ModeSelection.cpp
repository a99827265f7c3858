/*
 * Sets the jungle flag on enabling even when the toggle is missing; only the unlocking depends on
 * finding it.
 */
#include "frontend/ModeSelection.h"

#include "hunt/Game_Controller.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

void ModeSelection::onEnable() {
    Game_Controller::Jungle = true;
    platform::GameObject* o = snowLevel.get();
    if (auto* toggle = o ? o->getComponent<platform::ui::Toggle>() : nullptr) toggle->setInteractable(true);
}
