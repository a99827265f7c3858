#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

// Base fixture: a fresh headless engine per test (a fixed frame step of
// 1/60 s unless engineOptions says otherwise), random seeded with 1, the
// log cleared and every module's process-wide values reset.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Engine& engine() { return *engine_; }
    // Runs n frames of the fixed headless step.
    void frames(int n);
    // Runs frames until pred() holds or maxFrames pass; true when it held.
    template <class Pred>
    bool runUntil(Pred pred, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine_->runFrame();
        }
        return pred();
    }

    // What SetUp builds the engine with; a fixture may change it first.
    platform::EngineOptions engineOptions;
    std::unique_ptr<platform::Engine> engine_;
};
