#pragma once

#include "platform/core/Component.h"

// The built-in player's use of thermal vision, beside AutoplayDriver: during
// the hunt, once the scope is up, it taps the thermal button as a player's
// finger would, whenever the button is usable and the power helps: while
// fog still hides the distance (thermal vision lifts it for the rest of the
// level), or while the nearest living animal is far off (the glow and the
// organ markers pick it out). It reads only what a player sees: the button,
// the panels, the scope, the fog, where the animals stand.
class AutoplayThermal : public platform::ComponentOf<AutoplayThermal> {
public:
    // Beyond this an animal is hard to pick out by eye.
    static constexpr float kFarAnimal = 110.0f;

    void onFrame() override;

    // Taps made so far.
    int taps() const { return taps_; }

private:
    bool helps() const;
    int taps_ = 0;
    int waitFrames_ = 0;
};
