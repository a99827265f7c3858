#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Shows the lock object exactly while the selectable (button or toggle) on
// this object is not usable, so a locked choice reads as locked at a glance.
class LockBadge : public platform::ComponentOf<LockBadge> {
public:
    platform::ObjectRef lock;

    void onFrame() override;
};
