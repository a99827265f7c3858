#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/ColorTint.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform::render {

class LineRenderer;
class ParticleEffect;
class RenderWorld;

// One draw: instanceCount copies of a submesh with one material, their model
// matrices at FramePlan::instances[firstInstance...] and their tints at
// FramePlan::tints[firstInstance...].
struct DrawBatch {
    MeshPtr mesh;
    std::uint32_t submesh = 0;
    MaterialPtr material;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// What one camera draws. viewport is in target pixels, origin top-left.
struct CameraPass {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::ivec4 viewport{0};
    // The part of the viewport drawn (Camera::seenRect), in target pixels.
    glm::ivec4 seen{0};
    CameraClear clear = CameraClear::Sky;
    glm::vec4 background{0.0f};
    bool tinted = false;
    glm::vec3 tintColor{1.0f};
    float tintStrength = 0.0f;
    TintMode tintMode = TintMode::Multiply;
    // Fog distances of this camera are true distances times this
    // (RenderSettings::fogDistanceScale).
    float fogScale = 1.0f;
    std::vector<DrawBatch> opaque;
    // Opaque batches lying wholly where the fog leaves nothing of their own
    // colour (see FramePlan::fullFogDistance): drawn in the fog colour alone.
    std::vector<DrawBatch> fogged;
    // Blended submeshes, far to near, one instance each.
    std::vector<DrawBatch> blended;
    // Valid for the frame the plan was made in.
    std::vector<const ParticleEffect*> particles;
    std::vector<const LineRenderer*> lines;
};

// Everything one frame draws, worked out on the CPU from the RenderWorld:
// frustum culling by world bounds, layer masks, and grouping of opaque
// submeshes by (mesh, submesh, material) into instanced batches.
struct FramePlan {
    std::vector<glm::mat4> instances;
    std::vector<glm::vec4> tints;
    std::vector<CameraPass> passes;
    bool lit = false;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    float shadowStrength = 0.0f;
    // Shadow casters of the first pass's view, instanced like the passes,
    // and the light's view-projection; filled only when shadows are asked for.
    bool shadows = false;
    glm::mat4 lightViewProjection{1.0f};
    std::vector<DrawBatch> shadowCasters;
    std::size_t visibleRenderers = 0;
    std::size_t triangles = 0;

    // Draw calls the GL renderer issues for the 3D part of this plan: one
    // per batch, sky, tint, particle material group and line.
    std::size_t drawCalls() const;

    // Distance from the camera beyond which RenderSettings' fog keeps less
    // than 1/1024 of a surface's colour; infinite without fog. A pass sees
    // it at this over its fogScale.
    static float fullFogDistance();

    static void build(const RenderWorld& world, int targetWidth, int targetHeight, bool shadows,
                      FramePlan& out);
};

}  // namespace platform::render
