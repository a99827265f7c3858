/*
 * Gives each test its own engine between two resets of process-wide state; the second reset waits
 * until the engine, which may still use that state, is destroyed.
 */
#include "support/EngineTest.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"

void EngineTest::SetUp() {
    platform::StaticState::resetAll();
    platform::Log::clear();
    platform::Log::setEcho(false);
    platform::Random::seed(1);
    engine_ = std::make_unique<platform::Engine>(engineOptions);
}

void EngineTest::TearDown() {
    engine_.reset();
    platform::StaticState::resetAll();
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
}
