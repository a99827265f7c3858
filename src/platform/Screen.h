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
    static void reset();
};

}  // namespace platform
