/*
 * Picks between a real SDL window and null backends, and passes later resize and screenshot
 * requests to what was installed. Headless is settled before the display check, so it works with
 * no display at all. The windowed path leaves all system creation to SdlWindow::install and
 * returns its result unchanged.
 */
#include "platform/window/Presentation.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/window/internal/NullWindow.h"
#include "platform/window/internal/SdlWindow.h"

namespace platform::window {

// A variable that is set but empty counts as unset.
bool Presentation::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool Presentation::install(Engine& engine, const PresentationOptions& options) {
    if (options.headless) {
        engine.systemOrAdd<render::RenderWorld>();
        engine.systemOrAdd<render::NullRenderer>();
        engine.systemOrAdd<NullWindow>();
        if (options.screenshot)
            engine.system<render::NullRenderer>()->requestScreenshot(*options.screenshot, 0, false);
        return true;
    }
    if (!displayAvailable()) {
        Log::error("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    return SdlWindow::install(engine, options);
}

void Presentation::resizeWindow(Engine& engine, int width, int height) {
    // Finding an SdlWindow is what tells windowed from headless here; Screen is written directly
    // only when there is no window to send a resize event.
    if (SdlWindow* window = engine.system<SdlWindow>()) {
        window->resize(width, height);
    } else {
        Screen::setSize(width, height);
    }
}

bool Presentation::requestScreenshot(Engine& engine, const std::filesystem::path& path, std::uint64_t frame) {
    render::Renderer* r = engine.system<render::Renderer>();
    if (!r) {
        Log::error("Screenshot not taken, no renderer installed: " + path.string());
        return false;
    }
    return r->requestScreenshot(path, frame, true);
}

}  // namespace platform::window
