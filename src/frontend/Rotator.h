#pragma once

#include "platform/core/Component.h"

// Spins its object about its own z axis at speed degrees per second of game time.
class Rotator : public platform::ComponentOf<Rotator> {
public:
    float speed = 160.0f;

    void onFrame() override;
};
