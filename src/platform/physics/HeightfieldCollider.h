#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/HeightfieldData.h"

namespace platform::physics {

// Terrain: a heightfield whose sample (0, 0) sits at its object's origin and
// which spreads along the object's +X and +Z axes (see HeightfieldData). The
// data is shared, not copied, by template copies. Rays hit its upper (front)
// side only. centre() is ignored. Without valid data the collider is not in
// the world.
class HeightfieldCollider : public ComponentOf<HeightfieldCollider, Collider> {
public:
    Kind kind() const override { return Kind::Heightfield; }

    void setHeights(int columns, int rows, float spacing, std::vector<float> heights);
    void setData(std::shared_ptr<const HeightfieldData> data);
    const std::shared_ptr<const HeightfieldData>& data() const { return data_; }
    // Lowest and highest sample (0, 0 without data).
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }

protected:
    Bounds localBounds() const override;

private:
    std::shared_ptr<const HeightfieldData> data_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
};

}  // namespace platform::physics
