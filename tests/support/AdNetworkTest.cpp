/*
 * Runs the ad networks on the engine's clock, so that stepping frames is what brings their
 * answers. configure hands the kept settings to AdNetworks, and seconds turns a time into frames.
 */
#include "support/AdNetworkTest.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

void AdNetworkTest::SetUp() {
    EngineTest::SetUp();
    configure(1.0);
}

void AdNetworkTest::TearDown() {
    // The engine goes first, then the networks' shared state.
    EngineTest::TearDown();
    platform::ads::AdNetworks::resetStatics();
}

void AdNetworkTest::configure(double fillRate, double latency) {
    settings.clock = platform::ads::AdServer::Clock::Driven;
    settings.fillRate = fillRate;
    settings.latencySeconds = latency;
    platform::ads::AdNetworks::configure(settings);
}

// At 60 frames a second 0.5 s is 30 frames; rounding keeps a product just under a whole number
// from losing one.
void AdNetworkTest::seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

bool AdNetworkTest::tap(const std::string& name) {
    platform::GameObject* o = engine().find(name);
    auto* rect = o ? o->getComponent<platform::ui::UiRect>() : nullptr;
    if (!rect) return false;
    const platform::ui::Rect r = rect->screenRect();
    platform::ui::UiSystem::current().tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    frames(1);
    return true;
}
