#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// A coarser stand-in for a renderer's mesh, drawn by cameras at least
// distance away from the renderer's world bounds, as a 60 degree view
// without fog would see them: a narrower view takes the stand-in farther
// away, as things look larger in it, and fog brings it nearer, as a surface
// that keeps a share k of its colour shows its shape as faintly as one 1 / k
// times as far (FramePlan). A null mesh draws nothing.
struct MeshLod {
    MeshPtr mesh;
    float distance = 0.0f;
};

// Draws a mesh at its object's transform, submesh i with material i (the last
// material for submeshes beyond the list; nothing without materials). It is
// drawn while enabled on an active object, by cameras whose culling mask has
// the object's layer. Renderers sharing a mesh and material are drawn in one
// instanced draw call, each with its own tint.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    MeshRenderer(MeshPtr mesh, std::vector<MaterialPtr> materials);

    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    const std::vector<MaterialPtr>& materials() const { return materials_; }
    void setMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    // The first material, or null.
    MaterialPtr material() const { return materials_.empty() ? nullptr : materials_.front(); }
    // Replaces every material with this one.
    void setMaterial(MaterialPtr material);
    // Sets slot i, growing the list with the last material when needed.
    void setMaterial(std::size_t slot, MaterialPtr material);
    // Material used for submesh i (see above), or null.
    const Material* materialFor(std::size_t submesh) const;

    // Stand-ins by increasing distance; the farthest that applies is drawn
    // (shadows always take mesh()). Each keeps mesh()'s submesh layout.
    const std::vector<MeshLod>& lods() const { return lods_; }
    void setLods(std::vector<MeshLod> lods) { lods_ = std::move(lods); }

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool cast) { castShadows_ = cast; }

    // Drawn only by cameras that see it from at least begin and less than
    // end away, measured as stand-ins are (MeshLod) to the bounds of
    // measuredFrom, or its own while that is empty: renderers that stand in
    // for one another (a merged far piece and the parts it replaces) measure
    // from one of them and so change over together.
    void setDrawRange(float begin, float end, Ref<MeshRenderer> measuredFrom = {});
    float drawFrom() const { return rangeBegin_; }
    float drawUntil() const { return rangeEnd_; }
    const Ref<MeshRenderer>& rangeMeasuredFrom() const { return rangeFrom_; }

    // Multiplies the materials' colour for this renderer alone (white: as
    // they are), so that copies of one mesh may differ in shade and still
    // share a draw.
    const glm::vec4& tint() const { return tint_; }
    void setTint(const glm::vec4& tint) { tint_ = tint; }

    // The mesh's bounds in world space (empty at the origin without a mesh);
    // kept until the pose or the mesh changes.
    Bounds worldBounds() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    MeshPtr mesh_;
    std::vector<MaterialPtr> materials_;
    std::vector<MeshLod> lods_;
    bool castShadows_ = true;
    glm::vec4 tint_{1.0f};
    float rangeBegin_ = 0.0f;
    float rangeEnd_ = std::numeric_limits<float>::infinity();
    Ref<MeshRenderer> rangeFrom_;
    RegistrySlot slot_;
    mutable Bounds worldBounds_;
    mutable unsigned long long boundsPose_ = ~0ULL;
    mutable std::uint64_t boundsMesh_ = 0, boundsMeshVersion_ = 0;
};

}  // namespace platform::render
