#pragma once

#include <gtest/gtest.h>

#include "platform/window/Presentation.h"
#include "support/EngineTest.h"

// A fresh engine with the headless presentation (render world, null renderer
// and null window) installed, as `vantage --headless` runs.
class HeadlessRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::window::PresentationOptions options;
        options.headless = true;
        ASSERT_TRUE(platform::window::Presentation::install(engine(), options));
    }
};
