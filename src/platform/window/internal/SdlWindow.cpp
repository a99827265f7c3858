/*
 * Opens an SDL window with an OpenGL context, feeds its events to the input system and swaps its
 * buffers. Impl owns the SDL handles, so an opening that fails halfway is undone by its
 * destructor. install touches the engine only once openWindow has succeeded, which keeps a failed
 * attempt free of side effects there. After that, size changes travel from SDL events through
 * publishSize to Screen and the renderer.
 */
#include "platform/window/internal/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Threads.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/window/Presentation.h"
#include "platform/window/internal/SdlKeys.h"

namespace platform::window {

// Owns the window, the context and one reference on SDL's video subsystem. engine stays null until
// install has a complete window, so tearing down a partly opened one never looks for a renderer.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Engine* engine = nullptr;
    bool pointerLocked = false;  // as last applied to SDL

    ~Impl() {
        // The engine drops systems last-added first, so the renderer added
        // before this window is still there and frees its GL objects while
        // the context lives.
        if (engine && context) {
            if (auto* r = engine->system<render::GlRenderer>()) r->releaseGl();
        }
        // The context goes before the window it was made for. SDL_QuitSubSystem then balances the
        // SDL_InitSubSystem in openWindow, and SDL shuts down fully only if no other subsystem is
        // still running.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    glm::ivec2 drawable() const {
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // Window size is in logical units and drawable size in pixels; their ratio is passed to Screen
    // as the scale, so a 1280 wide window with 2560 pixels gives 2.0. A null target updates Screen
    // alone, for the time before a renderer exists.
    void publishSize(Engine* target) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        const glm::ivec2 d = drawable();
        Screen::setSize(w, h, w > 0 ? float(d.x) / float(w) : 1.0f);
        if (target) {
            if (auto* r = target->system<render::GlRenderer>()) r->setDrawableSize(d.x, d.y);
        }
    }
};

namespace {

// The asked size, scaled down (same shape) to the display's usable area when
// that is smaller, so a small screen shows the whole game.
glm::ivec2 fitToDisplay(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {width, height};
    // The tighter side decides, and 1.0 stops any enlarging: 1280x720 on a usable 640x480 gives
    // min(1, 0.5, 0.67) = 0.5, so 640x360.
    const float fit = std::min({1.0f, float(usable.w) / float(width), float(usable.h) / float(height)});
    return {std::max(1, int(float(width) * fit)), std::max(1, int(float(height) * fit))};
}

// Hints and environment come first because SDL reads the video driver choice when video starts.
// Returns null after logging when any step fails; on success the context is current on the calling
// thread.
std::unique_ptr<SdlWindow::Impl> openWindow(const PresentationOptions& options) {
    // Touches stay touches and the mouse stays a mouse; touch-made mouse
    // events are dropped in beginFrame.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only the drivers of the display named in the environment: left to
    // itself SDL falls back to an invisible off-screen driver when that
    // display cannot be reached. SDL_VIDEODRIVER, when set, still decides.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool onWayland = wayland && *wayland;
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, onWayland ? "wayland,x11" : "x11");
    // A locked pointer is kept in place by warping it back, which every X
    // server (Xvfb and scripted pointers included) reports as plain motion.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
    // The software renderer waits forever for drawing threads the system
    // refused to start (a process limit); asked for none, it draws on ours.
    if (auto probe = Threads::start([] {})) {
        probe->join();
    } else {
        // The final 0 keeps a value that is already in the environment.
        setenv("LP_NUM_THREADS", "0", 0);
        Log::error("Window: no thread could be started; the software renderer draws on the game's thread");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* x11 = std::getenv("DISPLAY");
        const std::string display = onWayland ? wayland : (x11 ? x11 : "");
        Log::error("Window unavailable: the display " + display + " cannot be opened (" + SDL_GetError() +
                   ")");
        return nullptr;
    }
    // Created only after video has started, since its destructor gives that start back.
    auto impl = std::make_unique<SdlWindow::Impl>();
    // These attributes shape the window's pixel format and the context, so they must be set before
    // either is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const glm::ivec2 size = fitToDisplay(options.width, options.height);
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                         size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        Log::error(std::string("Window unavailable: ") + SDL_GetError());
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context || SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
        Log::error(std::string("Window unavailable, no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // epoxy reports major * 10 + minor, so 3.3 is 33; it too needs a current context.
    if (epoxy_gl_version() < 33) {
        Log::error("Window unavailable: OpenGL 3.3 core is needed");
        return nullptr;
    }
    impl->publishSize(nullptr);
    return impl;
}

}  // namespace

bool SdlWindow::install(Engine& engine, const PresentationOptions& options) {
    std::unique_ptr<Impl> impl = openWindow(options);
    if (!impl) return false;
    // Read before impl is moved away below; the renderer starts with this pixel size, as
    // openWindow published to Screen only.
    const glm::ivec2 size = impl->drawable();
    impl->engine = &engine;
    engine.systemOrAdd<render::RenderWorld>();
    auto& renderer = engine.addSystem<render::GlRenderer>(size.x, size.y);
    // Must come after the renderer: the Impl destructor counts on the renderer outliving this
    // window.
    engine.addSystem<SdlWindow>(std::move(impl));
    if (options.screenshot) renderer.requestScreenshot(*options.screenshot, options.screenshotFrame, true);
    return true;
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

void SdlWindow::resize(int width, int height) {
    if (impl_) SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

int SdlWindow::drawableWidth() const { return impl_->drawable().x; }
int SdlWindow::drawableHeight() const { return impl_->drawable().y; }

void SdlWindow::beginFrame(Engine& engine) {
    if (!impl_) return;
    input::DesktopInput& feed = engine.systemOrAdd<input::InputSystem>().desktop();
    // Someone watching a replay keeps the pointer: the recorded input plays.
    const bool hold = Screen::pointerLocked() && !feed.source().playback();
    // SDL is called only on a change. The new state is stored before the call, so a refusal is
    // logged once and not again every frame.
    if (hold != impl_->pointerLocked) {
        impl_->pointerLocked = hold;
        if (SDL_SetRelativeMouseMode(impl_->pointerLocked ? SDL_TRUE : SDL_FALSE) != 0) {
            Log::error(std::string("The mouse pointer cannot be held in the window: ") + SDL_GetError());
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.quit();
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED is sent for resizes by the user and by SDL_SetWindowSize alike, so
                // resize needs no publishing of its own.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl_->publishSize(&engine);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed.focusLost();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is dropped, so one press reaches the feed as one key
                // down. Keys without a mapping are ignored.
                if (const input::Key k = keyFromSdl(e.key.keysym.sym);
                    k != input::Key::None && !e.key.repeat) {
                    feed.keyEvent(k, e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Both the relative motion and the position are passed, because a held pointer
                // still yields relative motion.
                feed.mouseMotion(float(e.motion.xrel), float(e.motion.yrel), float(e.motion.x),
                                 float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Other buttons map to -1 and are dropped below.
                const int b = e.button.button == SDL_BUTTON_LEFT     ? input::DesktopInput::kLeftButton
                              : e.button.button == SDL_BUTTON_RIGHT  ? input::DesktopInput::kRightButton
                              : e.button.button == SDL_BUTTON_MIDDLE ? input::DesktopInput::kMiddleButton
                                                                     : -1;
                if (b >= 0)
                    feed.mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, float(e.button.x), float(e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped direction means the system has reversed the wheel values; negating
                // them gives the same sign on either setting.
                feed.wheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const input::TouchPhase phase = e.type == SDL_FINGERDOWN ? input::TouchPhase::Began
                                                : e.type == SDL_FINGERUP ? input::TouchPhase::Ended
                                                                         : input::TouchPhase::Moved;
                // SDL gives finger positions as fractions of the window, so 0.5 across a 1280 wide
                // Screen becomes 640, the same logical units as the mouse.
                feed.touch(static_cast<int>(e.tfinger.fingerId), e.tfinger.x * float(Screen::width()),
                           e.tfinger.y * float(Screen::height()), phase);
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::present(Engine&) {
    // With vsync on, this call may wait for the display's refresh and so paces the frame loop.
    if (impl_) SDL_GL_SwapWindow(impl_->window);
}

}  // namespace platform::window
