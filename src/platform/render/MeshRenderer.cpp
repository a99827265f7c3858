/*
 * Keeps a mesh with its material list and enters itself in the engine's RenderWorld while enabled,
 * leaving it again when disabled. Nothing is drawn here. World bounds are worked out on demand and
 * cached.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    if (material) materials_.push_back(std::move(material));
}

MeshRenderer::MeshRenderer(MeshPtr mesh, std::vector<MaterialPtr> materials)
    : mesh_(std::move(mesh)), materials_(std::move(materials)) {}

void MeshRenderer::setMaterial(MaterialPtr material) {
    materials_.clear();
    if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::setMaterial(std::size_t slot, MaterialPtr material) {
    if (slot >= materials_.size()) {
        // Skipped slots take the last material, or the new one if the list was empty: setting slot
        // 2 of an empty list fills 0, 1 and 2.
        const MaterialPtr fill = materials_.empty() ? material : materials_.back();
        materials_.resize(slot + 1, fill);
    }
    materials_[slot] = std::move(material);
}

const Material* MeshRenderer::materialFor(std::size_t submesh) const {
    if (materials_.empty()) return nullptr;
    return materials_[submesh < materials_.size() ? submesh : materials_.size() - 1].get();
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {};
    const unsigned long long pose = transform().version();
    // setMesh does not reset the cache, so the mesh's id is compared as well as its version; a
    // different mesh could have the same version number.
    if (pose != boundsPose_ || mesh_->id() != boundsMesh_ || mesh_->version() != boundsMeshVersion_) {
        worldBounds_ = mesh_->bounds().transformed(transform().localToWorldMatrix());
        boundsPose_ = pose;
        boundsMesh_ = mesh_->id();
        boundsMeshVersion_ = mesh_->version();
    }
    return worldBounds_;
}

void MeshRenderer::setDrawRange(float begin, float end, Ref<MeshRenderer> measuredFrom) {
    rangeBegin_ = begin;
    rangeEnd_ = end;
    rangeFrom_ = measuredFrom;
}

void MeshRenderer::onEnable() { engine().systemOrAdd<RenderWorld>().add(*this); }
void MeshRenderer::onDisable() { engine().systemOrAdd<RenderWorld>().remove(*this); }

}  // namespace platform::render
