#pragma once

#include "platform/core/ObjectRef.h"

// An object an objective brings in: AObject itself, or a copy of Prefab put
// at AObject's pose (then kept in Instanced).
struct AssociatedObject {
    // Removed (a copy) or switched off (AObject) when its objective is over.
    bool DisableOnNext = false;
    platform::ObjectRef Prefab;
    platform::ObjectRef AObject;
    platform::ObjectRef Instanced;
};
