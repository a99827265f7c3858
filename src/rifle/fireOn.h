#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Fires a bullet from where it stands, for a scene animation or control to
// call; nothing in the code does.
class fireOn : public platform::ComponentOf<fireOn> {
public:
    platform::ObjectRef bullet;

    // A copy of bullet at this object's position, with no rotation; nothing
    // without a template.
    void fire();
};
