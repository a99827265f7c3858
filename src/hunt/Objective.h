#pragma once

#include <vector>

#include "hunt/AssociatedObject.h"
#include "hunt/ObjectiveTypes.h"
#include "platform/core/ObjectRef.h"

// One step of a scripted mission.
struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    // The object whose position the player is moved to.
    platform::ObjectRef PositionRef;
    // Apply the two lists below when the objective starts.
    bool Use = false;
    std::vector<platform::ObjectRef> AsociatedObjectsToEnable;
    std::vector<platform::ObjectRef> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;
};
