/*
 * Stands in for a drawing renderer by counting frames and, when planning is on, building the
 * frame's plan and copying its totals into the statistics.
 */
#include "platform/render/NullRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

void NullRenderer::render(Engine& engine) {
    ++stats_.frames;
    // Without planning the other statistics keep their previous values.
    if (!planning_) return;
    const float scale = QualitySettings::current().resolutionScale;
    // The cast rounds down, and the lower bound keeps the target at one pixel or more: 801 at
    // scale 0.5 gives 400.
    const int w = std::max(1, static_cast<int>(float(Screen::width()) * Screen::dpiScale() * scale));
    const int h = std::max(1, static_cast<int>(float(Screen::height()) * Screen::dpiScale() * scale));
    FramePlan::build(engine.systemOrAdd<RenderWorld>(), w, h, QualitySettings::current().shadows, plan_);
    stats_.drawCalls = plan_.drawCalls();
    stats_.visibleRenderers = plan_.visibleRenderers;
    stats_.triangles = plan_.triangles;
    stats_.cameras = plan_.passes.size();
}

bool NullRenderer::requestScreenshot(const std::filesystem::path& path, std::uint64_t, bool) {
    Log::error("Screenshot needs a window; not taken: " + path.string());
    return false;
}

}  // namespace platform::render
