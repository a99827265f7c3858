#pragma once

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform::input {

// The feed the window backend calls from its event loop; it knows nothing of
// the window library. Events fed in the window's beginFrame belong to that
// frame; events fed after the frame's first read of input wait for the next
// frame (see InputSystem and InputSource).
//
// Mapping onto virtual controls (InputSystem): mouse motion gives "Mouse X" and
// "Mouse Y" (x right, y up; pixels x mouse sensitivity), the wheel gives
// "Mouse ScrollWheel" (0.1 per notch, positive away from the player), the left
// button "Fire1", the right button "Fire2", Space "Jump", W/S and the up/down
// arrows "Vertical", A/D and the left/right arrows "Horizontal".
class DesktopInput {
public:
    static constexpr int kLeftButton = 0;
    static constexpr int kRightButton = 1;
    static constexpr int kMiddleButton = 2;

    // Key repeats (a press while held) are ignored.
    void keyEvent(Key key, bool down);
    // dx, dy: relative motion in logical pixels (y down); x, y: the pointer's position.
    void mouseMotion(float dx, float dy, float x, float y);
    void mouseButton(int button, bool down, float x, float y);
    // dy in wheel notches, positive when turned away from the player.
    void wheel(float dy);
    // A finger, in logical pixels (origin top-left). Began, Moved or Ended;
    // Stationary is taken as a move.
    void touch(int id, float x, float y, TouchPhase phase);
    // The window lost focus: everything held is released at the next frame.
    void focusLost();

    InputSource& source() { return source_; }
    const InputSource& source() const { return source_; }

private:
    InputSource source_;
};

}  // namespace platform::input
