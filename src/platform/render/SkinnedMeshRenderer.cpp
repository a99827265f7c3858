/*
 * Holds a list of mesh parts, each with its bone and material slot, plus the materials those slots
 * select, and is listed in RenderWorld while enabled.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

void SkinnedMeshRenderer::addPart(MeshPtr mesh, ObjectRef bone, std::size_t materialSlot,
                                  std::vector<MeshLod> lods) {
    parts_.push_back({std::move(mesh), bone, materialSlot, std::move(lods)});
}

void SkinnedMeshRenderer::setMaterial(MaterialPtr material) {
    materials_.clear();
    // A null material leaves the list empty, and materialFor then returns null for every slot.
    if (material) materials_.push_back(std::move(material));
}

const Material* SkinnedMeshRenderer::materialFor(std::size_t slot) const {
    if (materials_.empty()) return nullptr;
    // Slots past the end share the last material: with two materials, slot 5 gives the second.
    return materials_[slot < materials_.size() ? slot : materials_.size() - 1].get();
}

void SkinnedMeshRenderer::onEnable() { engine().systemOrAdd<RenderWorld>().add(*this); }
void SkinnedMeshRenderer::onDisable() { engine().systemOrAdd<RenderWorld>().remove(*this); }

}  // namespace platform::render
