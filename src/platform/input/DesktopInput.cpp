/*
 * Turns the window backend's calls into InputSource events and pushes them in the order they
 * arrive. No held state is kept here, so a repeated key press is pushed like the first one.
 */
#include "platform/input/DesktopInput.h"

namespace platform::input {

using Type = InputSource::Event::Type;

void DesktopInput::keyEvent(Key key, bool down) {
    InputSource::Event e;
    e.type = Type::Key;
    // code carries the key, the mouse button or the finger id, depending on the event type.
    e.code = static_cast<int>(key);
    e.down = down;
    source_.push(std::move(e));
}

void DesktopInput::mouseMotion(float dx, float dy, float x, float y) {
    InputSource::Event e;
    e.type = Type::MouseMotion;
    e.delta = {dx, dy};
    e.position = {x, y};
    e.hasPosition = true;
    source_.push(std::move(e));
}

void DesktopInput::mouseButton(int button, bool down, float x, float y) {
    InputSource::Event e;
    e.type = Type::MouseButton;
    e.code = button;
    e.down = down;
    e.position = {x, y};
    e.hasPosition = true;
    source_.push(std::move(e));
}

void DesktopInput::wheel(float dy) {
    InputSource::Event e;
    e.type = Type::Wheel;
    e.value = dy;
    source_.push(std::move(e));
}

void DesktopInput::touch(int id, float x, float y, TouchPhase phase) {
    InputSource::Event e;
    e.type = Type::Touch;
    e.code = id;
    e.position = {x, y};
    e.hasPosition = true;
    // Stationary goes out as Moved; the other phases pass unchanged.
    e.phase = phase == TouchPhase::Stationary ? TouchPhase::Moved : phase;
    source_.push(std::move(e));
}

// Releases that happen while another window has the focus may not be reported, so everything held
// is let go at once.
void DesktopInput::focusLost() { source_.releaseAll(); }

}  // namespace platform::input
