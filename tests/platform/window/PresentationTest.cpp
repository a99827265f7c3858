/*
 * Installs the presentation layer into a test engine, once headless and once windowed with no
 * display to open, and checks which systems exist afterwards. Display detection reads environment
 * variables, so the tests override those for their own scope and put them back on exit.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/window/Presentation.h"
#include "platform/window/internal/NullWindow.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Sets an environment variable (or removes it) for one scope.
class EnvOverride {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. A null value removes the variable.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty optional means the variable was unset, which is kept apart from one set to an empty
    // string.
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Not copied, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class PresentationTest : public EngineTest {};

TEST_F(PresentationTest, HeadlessInstallsTheNullBackendsWithoutVideo) {
    const EnvOverride noDisplay("DISPLAY", nullptr);
    window::PresentationOptions options;
    options.headless = true;
    // Differs from the default so that the width check below can show it is ignored when headless.
    options.width = 640;
    ASSERT_TRUE(window::Presentation::install(engine(), options));
    EXPECT_NE(engine().system<render::RenderWorld>(), nullptr);
    EXPECT_NE(engine().system<render::NullRenderer>(), nullptr);
    EXPECT_NE(engine().system<window::NullWindow>(), nullptr);
    EXPECT_EQ(engine().system<render::GlRenderer>(), nullptr);
    EXPECT_EQ(Screen::width(), 1280) << "the headless screen keeps its default";
    frames(3);
    EXPECT_EQ(engine().system<render::Renderer>()->stats().frames, 3u);
}

TEST_F(PresentationTest, WindowedWithoutADisplayInstallsNothingAndSaysSoOnce) {
    const EnvOverride noX("DISPLAY", nullptr);
    // An empty value has to count as no display, just like a missing variable.
    const EnvOverride noWayland("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(window::Presentation::displayAvailable());
    window::PresentationOptions options;
    options.screenshot = "never.png";
    EXPECT_FALSE(window::Presentation::install(engine(), options));
    // The availability query and the failed install together leave one line.
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_TRUE(Log::contains("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)"));
    EXPECT_EQ(engine().system<render::Renderer>(), nullptr);
    EXPECT_FALSE(window::Presentation::requestScreenshot(engine(), "never.png", 1));

    // The failed attempt must leave the engine usable for a second install.
    options.headless = true;
    EXPECT_TRUE(window::Presentation::install(engine(), options)) << "the caller falls back to headless";
}

}  // namespace
