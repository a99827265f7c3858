#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// A model made of rigid parts, each bound to a bone object of the rig: a part
// is drawn with its bone's world transform (its mesh in the bone's space),
// with materials[materialSlot] (the last material when the slot is beyond the
// list). A part whose bone is gone (or none) is drawn at this object. Swapping
// materials() changes the look of every part at once. A part's stand-ins
// work as a MeshRenderer's (MeshLod), measured from the part's own bounds.
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer> {
public:
    struct Part {
        MeshPtr mesh;
        ObjectRef bone;
        std::size_t materialSlot = 0;
        std::vector<MeshLod> lods;
    };

    const std::vector<Part>& parts() const { return parts_; }
    void setParts(std::vector<Part> parts) { parts_ = std::move(parts); }
    void addPart(MeshPtr mesh, ObjectRef bone, std::size_t materialSlot = 0, std::vector<MeshLod> lods = {});

    const std::vector<MaterialPtr>& materials() const { return materials_; }
    void setMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    MaterialPtr material() const { return materials_.empty() ? nullptr : materials_.front(); }
    void setMaterial(MaterialPtr material);
    const Material* materialFor(std::size_t slot) const;

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool cast) { castShadows_ = cast; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    std::vector<Part> parts_;
    std::vector<MaterialPtr> materials_;
    bool castShadows_ = true;
    RegistrySlot slot_;
};

}  // namespace platform::render
