#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/core/EngineSystem.h"

namespace platform::render {

struct RenderStats {
    std::uint64_t frames = 0;          // frames rendered so far
    std::size_t drawCalls = 0;         // of the last frame, overlay included
    std::size_t visibleRenderers = 0;  // renderer parts that passed culling, over all cameras
    std::size_t triangles = 0;
    std::size_t cameras = 0;  // cameras that drew
};

// The drawing backend installed by the presentation: GlRenderer with a
// window, NullRenderer headless. Get it with engine.system<Renderer>().
// Settings (RenderSettings, QualitySettings, cameras, materials) are plain
// data both backends keep alike; only GlRenderer makes pixels.
class Renderer : public EngineSystem {
public:
    // Writes the picture of frame `frame` (Time::frameCount() while it is
    // rendered, 1 being the first) to a PNG, then asks the engine to quit
    // when quitAfter. Backends without pixels log one line and return false.
    [[nodiscard]] virtual bool requestScreenshot(const std::filesystem::path& path, std::uint64_t frame,
                                                 bool quitAfter = true) = 0;
    virtual bool drawsPixels() const = 0;
    const RenderStats& stats() const { return stats_; }

    // What became of the last screenshot asked for: none asked (or refused),
    // waiting for its frame, written, or not written (the log says why).
    enum class ScreenshotState { None, Pending, Written, Failed };
    ScreenshotState screenshotState() const { return screenshotState_; }

protected:
    RenderStats stats_;
    ScreenshotState screenshotState_ = ScreenshotState::None;
};

}  // namespace platform::render
