#pragma once

namespace platform::ads {

// A banner's size in reference pixels of the screen.
struct AdSize {
    int width = 320;
    int height = 50;
};

inline constexpr AdSize kStandardBanner{320, 50};

// Where a banner is anchored on the screen; the values are the network's.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

}  // namespace platform::ads
