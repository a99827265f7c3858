#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Gui.h"

// A frame-time and frame-rate readout along the top of the screen, smoothed
// over frames (each new frame weighs 0.1). On a screen W x H pixels its
// rectangle is W x (H * 2 / 100) and its font H * 2 / 20, in whole pixels.
class fpsDisplay : public platform::ComponentOf<fpsDisplay> {
public:
    // Smoothed real frame time in seconds.
    float deltaTime = 0.0f;

    void onFrame() override;
    void onGui() override;

    // "{ms:0.0} ms ({fps:0.} fps)" for a frame time in seconds.
    static std::string text(float seconds);
    static platform::ui::Rect rect(int width, int height);
    static platform::ui::GuiStyle style(int height);
};
