#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace platform::input {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse, as a pointer) during one frame. Positions are in
// logical pixels, origin top-left, y down. A touch reads Began in the frame
// its press is applied and Ended in the frame its release is applied; it is
// gone the frame after. delta is the movement within this frame (zero when
// Stationary).
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Pointer id of the mouse in Input::pointers().
inline constexpr int kMousePointerId = -1;

// Whether a pointer going down at a position (logical pixels) lands on the UI;
// such pointers are left to the UI and do not drive the touch controls.
using UiHitTest = std::function<bool(glm::vec2 position)>;

}  // namespace platform::input
