#include "rifle/ZoomDeactivator.h"

#include "platform/core/Engine.h"

// The lookup sees active objects only: enabled again while the rig is still
// hidden, the component keeps the rig it hid before.
void ZoomDeactivator::onEnable() {
    if (platform::GameObject* rig = engine().find("Rivo-Rig")) zoomObject = rig;
    if (platform::GameObject* rig = zoomObject.get()) rig->setActive(false);
}

// A rig that is itself on its way out (a scene being unloaded) is left alone.
void ZoomDeactivator::onDestroy() {
    platform::GameObject* rig = zoomObject.get();
    if (rig && !rig->removalPending()) rig->setActive(true);
}
