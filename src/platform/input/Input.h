#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform::input {

// What the game reads: the current engine's InputSystem state of this frame
// (zeros and nothing held when the engine has none). Virtual axes: "Mouse X",
// "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel"; virtual buttons:
// "Fire1", "Fire2", "Jump". Unknown names read 0 / not held. Values are raw
// (no smoothing). "Down" and "Up" hold for exactly the frame in which the
// press or release is applied.
class Input {
public:
    static float getAxis(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    // Any key or mouse button held / pressed this frame, or a finger down / going down.
    static bool anyKey();
    static bool anyKeyDown();

    // Logical pixels, origin top-left. Buttons: 0 left, 1 right, 2 middle.
    static glm::vec2 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    static int touchCount();
    // The index-th touch of this frame (a default Touch when out of range).
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    // Touches plus the mouse pointer (see InputSystem::pointers).
    static const std::vector<Touch>& pointers();
    // A finger or the left mouse button went down this frame off the widgets.
    static bool pressedOffUi();
};

}  // namespace platform::input
