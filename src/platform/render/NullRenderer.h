#pragma once

#include "platform/render/FramePlan.h"
#include "platform/render/Renderer.h"

namespace platform::render {

// Headless renderer: draws nothing and keeps every setting as it was set.
// It counts frames; with planning on it also works out each frame's camera
// passes and batches exactly as the GL renderer would (stats() then reports
// the draw calls that frame would have cost), for tests and benchmarks.
class NullRenderer : public Renderer {
public:
    void render(Engine& engine) override;
    [[nodiscard]] bool requestScreenshot(const std::filesystem::path& path, std::uint64_t frame,
                                         bool quitAfter) override;
    bool drawsPixels() const override { return false; }

    void setPlanning(bool on) { planning_ = on; }
    const FramePlan& lastPlan() const { return plan_; }

private:
    bool planning_ = false;
    FramePlan plan_;
};

}  // namespace platform::render
