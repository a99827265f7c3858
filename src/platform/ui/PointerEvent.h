#pragma once

#include <glm/glm.hpp>

namespace platform::ui {

enum class PointerPhase { Began, Moved, Ended, Cancelled };

// One pointer (mouse button or touch) in logical screen pixels, origin top-left.
struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f, 0.0f};
    // Where this pointer went down.
    glm::vec2 pressPosition{0.0f, 0.0f};
};

}  // namespace platform::ui
