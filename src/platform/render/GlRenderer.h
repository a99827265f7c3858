#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace platform::render {

// OpenGL 3.3 core renderer. Construct it with the window's context current;
// it draws into that context's default framebuffer.
//
// render(): each enabled camera in order clears and draws its viewport
// (opaque instanced batches, the sky behind them, then particles, lines and
// blended surfaces far to near, then its tint), at the quality level's
// resolution scale and MSAA through an offscreen target that is then
// resolved to the window. present(): the Overlay2D triangles over the whole
// window, then screenshot and capture read-backs. The window swaps after it
// (its present runs later: install the renderer before the window).
class GlRenderer : public Renderer {
public:
    GlRenderer(int drawableWidth, int drawableHeight);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The window's drawable size in pixels (called on resize).
    void setDrawableSize(int width, int height);
    void render(Engine& engine) override;
    void present(Engine& engine) override;
    // The old scene's GPU copies go before the new scene uploads its own, so
    // that a load never holds two scenes' meshes at once.
    void sceneUnloaded(Engine& engine) override;
    [[nodiscard]] bool requestScreenshot(const std::filesystem::path& path, std::uint64_t frame,
                                         bool quitAfter) override;
    bool drawsPixels() const override { return true; }

    // With capture on, every presented frame is read back into lastFrame().
    void setCapture(bool on) { capture_ = on; }
    const Image& lastFrame() const { return lastFrame_; }
    // Frees every GL object while the context is still current; the renderer
    // draws nothing after. The window calls it before its context goes.
    void releaseGl();
    // GPU copies of meshes held now.
    std::size_t gpuMeshes() const;
    // The GL version and renderer strings, for logs.
    std::string describe() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool capture_ = false;
    Image lastFrame_;
};

}  // namespace platform::render
