#pragma once

#include "platform/core/Component.h"

// The visual spin of a bullet model: about its own forward axis at
// kDegreesPerSecond of game time (it slows with the time scale).
class bulletRotate : public platform::ComponentOf<bulletRotate> {
public:
    static constexpr float kDegreesPerSecond = 1000.0f;

    void onFrame() override;
};
