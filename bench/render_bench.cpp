// Frame rate of a 2,000-object lit, fogged scene at 1280x720 on Mesa's
// llvmpipe under a private Xvfb. llvmpipe reads LP_NUM_THREADS once, when
// the GL context is made, so each thread count runs in a child process of
// this one (same executable, --child), started with that variable set.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "BenchChild.h"
#include "BenchTiming.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Presentation.h"
#include "support/XvfbServer.h"

using namespace platform;
using namespace platform::render;

namespace {

constexpr int kObjects = 2000;
// Measuring stops at whichever limit comes first. 400 frames in 3 s is 7.5 ms a frame, so faster
// runs end on the frame count and slower ones on the clock.
constexpr double kMeasureSeconds = 3.0;
constexpr int kMaxFrames = 400;

// Shapes the terrain mesh and also gives each object its height, so the two must keep using the
// same function. Values stay within 1.5 of zero.
float ground(float x, float z) { return 1.5f * std::sin(x * 0.03f) * std::cos(z * 0.025f); }

// Uses no random numbers, so every child process draws the same scene and the thread counts can be
// compared.
void buildScene(Engine& engine) {
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.008f);
    RenderSettings::setFogColor({198 / 255.0f, 164 / 255.0f, 89 / 255.0f, 1.0f});
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun->addComponent<Light>();
    GameObject* eye = engine.createObject("Camera");
    eye->transform().setPosition({0.0f, 2.0f, 0.0f});
    eye->addComponent<Camera>();

    const MaterialPtr terrain = Material::make("Terrain", {0.48f, 0.62f, 0.3f, 1});
    // Terrain in chunks, as the game builds it, so that what is out of view is culled.
    for (const MeshFactory::Chunk& c : MeshFactory::heightfieldChunks({600, 600}, 100, 100, 10, 10, ground)) {
        GameObject* g = engine.createObject("Ground");
        g->transform().setPosition(c.offset);
        g->addComponent<MeshRenderer>(c.mesh, terrain);
    }
    std::vector<MeshPtr> meshes = {
        MeshFactory::cone(1.5f, 5.0f, 7),     MeshFactory::cone(1.2f, 4.0f, 6),
        MeshFactory::cylinder(0.3f, 3.0f, 6), MeshFactory::sphere(0.8f, 8, 5),
        MeshFactory::sphere(1.2f, 6, 4),      MeshFactory::box({1, 2, 1}),
        MeshFactory::box({2, 0.6f, 1.5f}),    MeshFactory::capsule(0.4f, 1.8f, 8),
        MeshFactory::cone(0.8f, 1.5f, 5),     MeshFactory::cylinder(0.8f, 0.5f, 8)};
    std::vector<MaterialPtr> materials;
    // Red rises while blue falls: material 0 is (0.3, 0.5, 0.6) and material 5 is (0.8, 0.5, 0.2).
    for (int i = 0; i < 6; ++i) {
        materials.push_back(Material::make("M" + std::to_string(i),
                                           {0.3f + 0.1f * float(i), 0.5f, 0.6f - 0.08f * float(i), 1.0f}));
    }
    // A golden-angle spiral fills the field around the camera, dense near it.
    for (int i = 0; i < kObjects; ++i) {
        // The radius grows from 6 at i = 0 to about 274 at i = 1999, so no object's centre comes
        // within 6 units of the camera's axis.
        const float a = float(i) * 2.39996f, r = 6.0f + std::sqrt(float(i)) * 6.0f;
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        GameObject* o = engine.createObject("Thing");
        o->transform().setPosition({x, ground(x, z), z});
        // 37 and 360 share no factor, so any 360 consecutive objects all have different yaws; i =
        // 10 gives 370 % 360 = 10 degrees.
        o->transform().setEulerAngles({0.0f, float(i * 37 % 360), 0.0f});
        // The mesh changes with every object and the material with every seventh: object 45 takes
        // mesh 5 and material 6 % 6 = 0.
        o->addComponent<MeshRenderer>(meshes[static_cast<std::size_t>(i) % meshes.size()],
                                      materials[static_cast<std::size_t>(i / 7) % materials.size()]);
    }
}

// Prints "result <median ms> <p99 ms> <draw calls>".
int child() {
    Log::setEcho(false);
    Engine engine(EngineOptions{});
    window::PresentationOptions options;
    // With vsync on, the frame time would be held to the display's refresh rather than show the
    // rendering cost.
    options.vsync = false;
    if (!window::Presentation::install(engine, options)) {
        std::fprintf(stderr, "bench_render: no window: %s\n",
                     Log::lines().empty() ? "" : Log::lines().back().c_str());
        return 1;
    }
    buildScene(engine);
    // Relies on buildScene having made the camera; the reference is kept so that the loop can turn
    // it without a search.
    Transform& eye = engine.findObjectOfType<Camera>()->transform();
    // Untimed frames first, so that first-use setup does not land in the samples.
    for (int i = 0; i < 15; ++i) engine.runFrame();
    std::vector<double> ms;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kMaxFrames; ++f) {
        // Pan back and forth so that culling and batches change every frame.
        eye.setEulerAngles({3.0f, 120.0f * std::sin(float(f) * 0.02f), 0.0f});
        const auto t0 = std::chrono::steady_clock::now();
        engine.runFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // Checked after the frame, so at least one sample exists for the percentiles, and the
        // limit can be overrun by the frame in progress.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kMeasureSeconds)
            break;
    }
    const double median = percentile(ms, 0.5);
    const double p99 = percentile(ms, 0.99);
    // runChild scans for this exact layout, so the two format strings must change together. Draw
    // calls are read once, after the loop, not averaged.
    std::printf("result %.4f %.4f %zu\n", median, p99, engine.system<GlRenderer>()->stats().drawCalls);
    return 0;
}

struct Result {
    bool ok = false;
    double medianMs = 0, p99Ms = 0;
    std::size_t drawCalls = 0;
};

// Searches for "result " instead of reading from the start, so other output ahead of it does no
// harm. A child that fails, or a line that does not yield all three numbers, leaves ok false.
Result runChild(const std::string& threads) {
    std::string text;
    Result r;
    if (!runSelf({"--child"}, {"LP_NUM_THREADS=" + threads}, &text)) return r;
    const auto at = text.find("result ");
    if (at != std::string::npos) {
        r.ok = std::sscanf(text.c_str() + at, "result %lf %lf %zu", &r.medianMs, &r.p99Ms, &r.drawCalls) == 3;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come first: a child that went on from here would start its own Xvfb and further
    // children.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child();
    std::string error;
    // The handle lives until main returns, so the server outlasts all the children run below.
    auto xvfb = XvfbServer::start(&error, 1280, 720);
    if (!xvfb) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown; the floor keeps the last run at
    // one thread or more.
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    const struct {
        std::string threads, suffix;
    } runs[] = {{"1", "_1thread"}, {"2", "_2threads"}, {std::to_string(all), ""}};
    int status = 0;
    // A failed run sets the exit status but does not stop the others, so their figures are still
    // printed.
    for (const auto& run : runs) {
        const Result r = runChild(run.threads);
        if (!r.ok) {
            std::fprintf(stderr, "bench_render: the run with LP_NUM_THREADS=%s failed\n",
                         run.threads.c_str());
            status = 1;
            continue;
        }
        std::printf("llvmpipe threads %s: median frame %.2f ms\n", run.threads.c_str(), r.medianMs);
        // Derived from the median frame, not from frames over elapsed time: 8 ms gives 125.0 fps,
        // and a few slow frames show up only in the p99 figure.
        std::printf("figure: render_fps_2000_objects%s %.1f fps\n", run.suffix.c_str(), 1000.0 / r.medianMs);
        std::printf("figure: render_p99_ms%s %.2f ms\n", run.suffix.c_str(), r.p99Ms);
        std::printf("figure: draw_calls%s %zu calls\n", run.suffix.c_str(), r.drawCalls);
    }
    return status;
}
