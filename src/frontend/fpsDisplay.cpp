/*
 * Blends each frame's duration into one running average and prints it as a label during the GUI
 * pass, with text, rectangle and style computed by static helpers from plain numbers.
 */
#include "frontend/fpsDisplay.h"

#include <cstdio>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"

// The average starts at 0 and climbs: with steady 0.020 s frames it reads 0.002 after one frame
// and 0.0038 after two.
void fpsDisplay::onFrame() {
    // The real frame time: the readout tells how fast frames are drawn, also
    // while game time is slowed or held.
    deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string fpsDisplay::text(float seconds) {
    // A time of 0 gives 0 fps instead of a division by zero.
    const float fps = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", seconds * 1000.0f, fps);
    return line;
}

platform::ui::Rect fpsDisplay::rect(int width, int height) {
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height * 2 / 100)};
}

platform::ui::GuiStyle fpsDisplay::style(int height) {
    platform::ui::GuiStyle style;
    style.alignment = platform::ui::TextAlignment::UpperLeft;
    style.fontSize = height * 2 / 20;
    style.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return style;
}

void fpsDisplay::onGui() {
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    platform::ui::Gui::label(rect(width, height), text(deltaTime), style(height));
}
