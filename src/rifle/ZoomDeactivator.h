#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Hides the on-screen touch controls ("Rivo-Rig") for as long as its object
// exists after being enabled: the enable hook finds and deactivates the rig,
// the destruction hook activates it again. Nothing happens without a rig.
class ZoomDeactivator : public platform::ComponentOf<ZoomDeactivator> {
public:
    platform::ObjectRef zoomObject;

    void onEnable() override;
    void onDestroy() override;
};
