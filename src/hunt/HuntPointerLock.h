#pragma once

#include "platform/core/Component.h"

// Holds the desktop mouse pointer in the window while the level runs, so the
// mouse turns the view freely (past the window's edges, and without a pointer
// that wanders over the HUD); lets it go whenever a panel covers the level,
// so the panel's buttons can be clicked, and when the hunt scene ends.
class HuntPointerLock : public platform::ComponentOf<HuntPointerLock> {
public:
    void onFrame() override;
    void onDisable() override;
};
