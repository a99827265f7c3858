#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::window {

struct PresentationOptions {
    // Null window and null renderer: no video initialisation at all.
    bool headless = false;
    // Logical size of the window (phone-like landscape by default).
    int width = 1280;
    int height = 720;
    std::string title = "Vantage";
    // Wait for the display's refresh when swapping.
    bool vsync = true;
    // When set: write frame screenshotFrame as a PNG there, then quit.
    std::optional<std::filesystem::path> screenshot;
    std::uint64_t screenshotFrame = 1;
};

// Chooses and installs the presentation backends of a run:
//   windowed  RenderWorld, GlRenderer, SdlWindow (in that order, so the
//             renderer's present runs before the window swaps);
//   headless  RenderWorld, NullRenderer, NullWindow.
// Install it before other systems and before building a scene, so that input
// is pumped first in every frame.
class Presentation {
public:
    // Windowed without a display (no DISPLAY nor WAYLAND_DISPLAY), or when the
    // window or its OpenGL 3.3 context cannot be made: one log line, nothing
    // installed, false, so the caller may install headless instead. Headless
    // always succeeds. A screenshot asked for headless logs one line and is
    // not taken.
    [[nodiscard]] static bool install(Engine& engine, const PresentationOptions& options);
    // Asks the installed renderer for a PNG of frame `frame`, quitting after
    // it; false when no renderer that draws is installed.
    [[nodiscard]] static bool requestScreenshot(Engine& engine, const std::filesystem::path& path,
                                                std::uint64_t frame);
    // True when DISPLAY or WAYLAND_DISPLAY names a display.
    static bool displayAvailable();
    // Resizes the window as a player dragging its corner would (its resize
    // event follows); headless, the Screen takes the size at once.
    static void resizeWindow(Engine& engine, int width, int height);
};

}  // namespace platform::window
