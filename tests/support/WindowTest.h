#pragma once

#include <functional>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/Presentation.h"
#include "support/EngineTest.h"
#include "support/XvfbServer.h"

// Base fixture of tests that draw in a real window: a private Xvfb, a fresh
// engine (fixed frame step, as headless tests have) and a windowed
// presentation with the GL renderer, whose frames the test reads back.
// Header only, so that only window tests link the window and renderer.
class WindowTest : public EngineTest {
protected:
    using Installer = std::function<bool(platform::Engine&, const platform::window::PresentationOptions&)>;

    // Call from SetUp. install defaults to the presentation alone.
    void startWindow(int width, int height, Installer install = {}) {
#if defined(__SANITIZE_ADDRESS__)
        // libX11, libdbus (opened by SDL's video start-up) and the GL driver
        // keep blocks to the end of the process: the leak checker skips what
        // this thread allocates while a window test runs. The same scene code
        // runs leak-checked in the headless tests.
        __lsan_disable();
        lsanDisabled_ = true;
#endif
        std::string error;
        xvfb_ = XvfbServer::start(&error, std::max(width, 320), std::max(height, 240));
        ASSERT_TRUE(xvfb_) << error;
        EngineTest::SetUp();
        platform::window::PresentationOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        const bool installed =
            install ? install(engine(), options) : platform::window::Presentation::install(engine(), options);
        ASSERT_TRUE(installed) << testing::PrintToString(platform::Log::lines());
        renderer_ = engine().system<platform::render::GlRenderer>();
        ASSERT_NE(renderer_, nullptr);
    }

    void TearDown() override {
        EngineTest::TearDown();
        xvfb_.reset();
#if defined(__SANITIZE_ADDRESS__)
        if (lsanDisabled_) __lsan_enable();
#endif
    }

    // Runs one frame and returns its picture.
    platform::render::Image picture() {
        renderer_->setCapture(true);
        engine().runFrame();
        renderer_->setCapture(false);
        return renderer_->lastFrame();
    }

    std::unique_ptr<XvfbServer> xvfb_;
    platform::render::GlRenderer* renderer_ = nullptr;
    bool lsanDisabled_ = false;
};
