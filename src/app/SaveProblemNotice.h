#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"

// Tells the player, once, on screen, when progress cannot be saved (the
// store's own log line says it once too): a line across the screen below the
// top row of the heads-up display for kShownSeconds of real time, over every
// scene. Lives on an object that survives scene loads.
class SaveProblemNotice : public platform::ComponentOf<SaveProblemNotice> {
public:
    static constexpr double kShownSeconds = 8.0;

    void onFrame() override;
    void onGui() override;

private:
    bool said_ = false;
    double until_ = 0.0;
    std::optional<std::string> text_;
};
