#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform::render {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class SkinnedMeshRenderer;

// What there is to draw: every enabled renderer, camera, light, line and
// particle effect on an active object registers here (onEnable) and leaves
// (onDisable, which also runs before removal). In animate it advances the
// particle effects by the game step and carries out their stop actions.
// Renderers (GL or null) read it; it never draws.
class RenderWorld : public EngineSystem {
public:
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<SkinnedMeshRenderer*>& skinnedRenderers() const { return skinned_; }
    // Enabled cameras in drawing order (depth, then enable order).
    std::vector<Camera*> camerasInOrder() const;
    // The light the scene is lit with (first enabled), or null.
    Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleEffect*>& particleEffects() const { return particles_; }

    void animate(Engine& engine, float gameStep) override;

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(SkinnedMeshRenderer& r);
    void remove(SkinnedMeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    void add(LineRenderer& l);
    void remove(LineRenderer& l);
    void add(ParticleEffect& p);
    void remove(ParticleEffect& p);

private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<SkinnedMeshRenderer*> skinned_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEffect*> particles_;
    unsigned long long enableCounter_ = 0;
};

}  // namespace platform::render
