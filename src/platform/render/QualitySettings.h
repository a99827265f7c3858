#pragma once

#include <string>
#include <vector>

namespace platform::render {

// Engine-wide quality levels, kept across scenes until changed:
//   0 "Low"    renders at half resolution, no anti-aliasing, no shadows;
//   1 "Medium" full resolution, no anti-aliasing, no shadows (the default);
//   2 "High"   full resolution, 4x MSAA, directional-light shadows.
// Levels out of range are clamped.
class QualitySettings {
public:
    struct Level {
        std::string name;
        float resolutionScale = 1.0f;
        int msaaSamples = 0;
        bool shadows = false;
    };

    static int getQualityLevel();
    // applyExpensiveChanges: the renderer rebuilds its targets at the next
    // frame either way; the flag is kept for callers that pass it.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static int levelCount();
    static const Level& level(int index);
    static const Level& current();

    // Divides the distances stand-ins and draw ranges are measured at (1
    // unless set): 2 keeps full detail twice as far; a huge bias draws
    // everything at full detail, as a reference picture.
    static float lodBias();
    static void setLodBias(float bias);

    static void reset();
};

}  // namespace platform::render
