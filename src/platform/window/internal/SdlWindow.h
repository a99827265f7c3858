#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"

namespace platform::window {

struct PresentationOptions;

// The desktop window: SDL2, resizable, high-DPI aware, with an OpenGL 3.3
// core context made current on creation. beginFrame pumps the window's
// events: quit asks the engine to quit, a resize sets platform::Screen (and
// the renderer's drawable size), keys, mouse buttons, motion, wheel and
// touches go to the input feed. present swaps the buffers.
class SdlWindow : public EngineSystem {
public:
    struct Impl;
    // Opens the window with its context current, then adds the RenderWorld,
    // a GlRenderer and this window to the engine in that order. False, with
    // one log line and nothing added, when video, the window or an OpenGL
    // 3.3 core context cannot be had.
    static bool install(Engine& engine, const PresentationOptions& options);
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void beginFrame(Engine& engine) override;
    void present(Engine& engine) override;

    // Asks for a new logical size; the window's resize event publishes it.
    void resize(int width, int height);

    int drawableWidth() const;
    int drawableHeight() const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::window
