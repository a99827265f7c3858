/*
 * Polls both conditions each frame and passes the result to the button; a missing mark object
 * counts as not ready.
 */
#include "frontend/StartGate.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

bool StartGate::ready() const {
    const platform::GameObject* owned = ownedMark.get();
    return levelPicked_ && owned && owned->activeInHierarchy();
}

void StartGate::onFrame() {
    if (platform::ui::Button* start = startButton.get()) start->setInteractable(ready());
}
