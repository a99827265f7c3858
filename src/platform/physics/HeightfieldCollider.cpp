/*
 * Holds shared terrain samples and derives the local box from them. setHeights() wraps raw values
 * and passes them to setData(), which finds the height range once, so localBounds() need not scan
 * the samples.
 */
#include "platform/physics/HeightfieldCollider.h"

#include <algorithm>

namespace platform::physics {

void HeightfieldCollider::setHeights(int columns, int rows, float spacing, std::vector<float> heights) {
    auto data = std::make_shared<HeightfieldData>();
    data->columns = columns;
    data->rows = rows;
    data->spacing = spacing;
    data->heights = std::move(heights);
    setData(std::move(data));
}

void HeightfieldCollider::setData(std::shared_ptr<const HeightfieldData> data) {
    data_ = std::move(data);
    minHeight_ = maxHeight_ = 0.0f;
    if (data_ && data_->valid()) {
        // valid() allows surplus heights, so only the first columns x rows count; the cast widens
        // the product before it can overflow an int.
        const auto n = static_cast<std::ptrdiff_t>(data_->columns) * data_->rows;
        const auto [lo, hi] = std::minmax_element(data_->heights.begin(), data_->heights.begin() + n);
        minHeight_ = *lo;
        maxHeight_ = *hi;
    }
    shapeChanged();
}

Bounds HeightfieldCollider::localBounds() const {
    if (!data_ || !data_->valid()) return Bounds{};
    const glm::vec3 lo(0.0f, minHeight_, 0.0f);
    // Samples span one gap fewer than their number: 5 columns at spacing 2 reach 8, not 10.
    const glm::vec3 hi(static_cast<float>(data_->columns - 1) * data_->spacing, maxHeight_,
                       static_cast<float>(data_->rows - 1) * data_->spacing);
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace platform::physics
