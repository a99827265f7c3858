#pragma once

namespace platform {

// Size of the drawable area in logical pixels (origin top-left, y down), set
// by the window backend; headless runs keep the phone-like 1280x720 default.
class Screen {
public:
    static int width();
    static int height();
    static float dpiScale();
    static void setSize(int width, int height, float dpiScale = 1.0f);

    // The mouse pointer held in the window and hidden, so that mouse motion
    // keeps turning the view past the window's edges (relative motion). A
    // request: the window backend applies it at the next frame's start;
    // headless runs only keep the flag.
    static void setPointerLocked(bool locked);
    static bool pointerLocked();

    static void reset();
};

}  // namespace platform
