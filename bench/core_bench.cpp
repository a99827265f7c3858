// Frame-hook dispatch of the engine core: the cost of one frame hook call over
// many components, and of a whole headless frame with a typical object count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

struct Ticker : platform::ComponentOf<Ticker> {
    unsigned long long ticks = 0;
    void onFrame() override { ++ticks; }
};

struct Idle : platform::ComponentOf<Idle> {};

}  // namespace

int main() {
    platform::Log::setEcho(false);
    double perHookNs = 0.0;
    {
        // 10,000 components with a frame hook; the frame's fixed costs are
        // counted in, so the figure is an upper bound of one call.
        platform::Engine engine;
        const int kComponents = 10000;
        for (int i = 0; i < kComponents / 10; ++i) {
            platform::GameObject* o = engine.createObject("Ticker");
            for (int k = 0; k < 10; ++k) o->addComponent<Ticker>();
        }
        engine.runFrame();  // starts
        const double frame = medianSeconds(500, [&] { engine.runFrame(); });
        perHookNs = frame / kComponents * 1e9;
    }
    double frame1000Ms = 0.0;
    {
        // 1,000 objects: a third tick every frame, the rest carry hookless
        // components, as scenery and hit zones do.
        platform::Engine engine;
        for (int i = 0; i < 1000; ++i) {
            platform::GameObject* o = engine.createObject("Object");
            if (i % 3 == 0) {
                o->addComponent<Ticker>();
            } else {
                o->addComponent<Idle>();
            }
        }
        engine.runFrame();
        frame1000Ms = medianSeconds(2000, [&] { engine.runFrame(); }) * 1e3;
    }
    std::printf("figure: frame_hook_ns %.2f ns\n", perHookNs);
    std::printf("figure: frame_1000_objects_ms %.4f ms\n", frame1000Ms);
    return 0;
}
