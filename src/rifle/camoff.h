#pragma once

#include "platform/core/Component.h"

// Switches its object off 2.5 s of game time after it starts.
class camoff : public platform::ComponentOf<camoff> {
public:
    static constexpr float kDelay = 2.5f;

    void onStart() override;
    void Off();
};
