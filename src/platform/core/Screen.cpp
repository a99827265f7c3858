/*
 * Keeps the drawable size, pixel scale and pointer-lock flag as process-wide values behind plain
 * getters, and registers their reset with StaticState.
 */
#include "platform/core/Screen.h"

#include "platform/core/StaticState.h"

namespace platform {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 1.0f;
bool gPointerLocked = false;
const StaticState::Registration kReset(&Screen::reset);
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpiScale() { return gDpi; }

// Zero, negative and NaN input falls back to 1, so a size of 0x0 is stored as 1x1.
void Screen::setSize(int width, int height, float dpiScale) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
    gDpi = dpiScale > 0 ? dpiScale : 1.0f;
}

void Screen::setPointerLocked(bool locked) { gPointerLocked = locked; }
bool Screen::pointerLocked() { return gPointerLocked; }

void Screen::reset() {
    setSize(1280, 720, 1.0f);
    gPointerLocked = false;
}

}  // namespace platform
