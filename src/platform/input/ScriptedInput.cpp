/*
 * Builds input events from code and queues them in its own InputSource, which applies them when
 * frames roll. Each call goes through event(), which stamps the earliest frame allowed, and then
 * push(), so a source in playback ignores it. Taps queue both halves for the same frame and leave
 * it to the source to hold the second back by one; only drag() spreads its events over frames
 * itself.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace platform::input {

using Type = InputSource::Event::Type;

InputSource::Event ScriptedInput::event(Type type, int framesAhead) const {
    InputSource::Event e;
    e.type = type;
    // If frame 7 was begun last, 0 frames ahead means frame 8 and 2 means frame 10. Frame 7 never
    // sees the event, even when its roll is still to come. Negative offsets count as 0.
    e.due = source_.nextRoll() + static_cast<std::uint64_t>(std::max(0, framesAhead));
    return e;
}

void ScriptedInput::setAxis(std::string_view axis, float value) {
    InputSource::Event e = event(Type::Axis);
    e.name = std::string(axis);
    e.value = value;
    source_.push(std::move(e));
}

void ScriptedInput::press(std::string_view button) {
    InputSource::Event e = event(Type::Button);
    e.name = std::string(button);
    e.down = true;
    source_.push(std::move(e));
}

void ScriptedInput::release(std::string_view button) {
    InputSource::Event e = event(Type::Button);
    e.name = std::string(button);
    e.down = false;
    source_.push(std::move(e));
}

// The source applies one change per button and frame, so the release lands a frame after the
// press. If the button is already held, the press changes nothing and the release takes effect in
// the next frame.
void ScriptedInput::tapButton(std::string_view button) {
    press(button);
    release(button);
}

void ScriptedInput::pressKey(Key key) {
    InputSource::Event e = event(Type::Key);
    e.code = static_cast<int>(key);
    e.down = true;
    source_.push(std::move(e));
}

void ScriptedInput::releaseKey(Key key) {
    InputSource::Event e = event(Type::Key);
    e.code = static_cast<int>(key);
    e.down = false;
    source_.push(std::move(e));
}

void ScriptedInput::tapKey(Key key) {
    pressKey(key);
    releaseKey(key);
}

// Feeds the motion delta only; the reported pointer position does not change.
void ScriptedInput::mouseMove(glm::vec2 delta) {
    InputSource::Event e = event(Type::MouseMotion);
    e.delta = delta;
    source_.push(std::move(e));
}

// Leaves the delta at zero, so jumping to a position does not turn into mouse axis motion.
void ScriptedInput::setMousePosition(glm::vec2 position) {
    InputSource::Event e = event(Type::MouseMotion);
    e.position = position;
    e.hasPosition = true;
    source_.push(std::move(e));
}

// Carries no position: the click happens wherever the pointer was last reported. Call
// setMousePosition() before it to choose the place; both can apply in the same frame.
void ScriptedInput::mouseButton(int button, bool down) {
    InputSource::Event e = event(Type::MouseButton);
    e.code = button;
    e.down = down;
    source_.push(std::move(e));
}

void ScriptedInput::wheel(float notches) {
    InputSource::Event e = event(Type::Wheel);
    e.value = notches;
    source_.push(std::move(e));
}

int ScriptedInput::touchDown(glm::vec2 position, int id) {
    // An id passed in does not advance the counter, so explicit ids from 100 up can coincide with
    // ones handed out here.
    if (id < 0) id = newTouchId();
    InputSource::Event e = event(Type::Touch);
    e.code = id;
    e.position = position;
    e.hasPosition = true;
    e.phase = TouchPhase::Began;
    source_.push(std::move(e));
    return id;
}

void ScriptedInput::touchMove(int id, glm::vec2 position) {
    InputSource::Event e = event(Type::Touch);
    e.code = id;
    e.position = position;
    e.hasPosition = true;
    e.phase = TouchPhase::Moved;
    source_.push(std::move(e));
}

void ScriptedInput::touchUp(int id) {
    // Ends where the finger is: the position is filled in when applied.
    InputSource::Event e = event(Type::Touch);
    e.code = id;
    e.phase = TouchPhase::Ended;
    source_.push(std::move(e));
}

// Both events are due in the same frame, and the source delays the end by one. The returned id
// belongs to a touch that is already set to end.
int ScriptedInput::tapAt(glm::vec2 position) {
    const int id = touchDown(position);
    touchUp(id);
    return id;
}

int ScriptedInput::drag(glm::vec2 from, glm::vec2 to, int frames) {
    // At least one move is needed, which also keeps the division below from dividing by zero.
    frames = std::max(1, frames);
    const int id = touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        InputSource::Event e = event(Type::Touch, i);
        e.code = id;
        // Example: from x 0 to 100 in 4 frames gives 25, 50, 75 and 100, at 1 to 4 frames after
        // the Began. Each point is worked out from the start, so rounding errors do not build up.
        e.position = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        e.hasPosition = true;
        e.phase = TouchPhase::Moved;
        source_.push(std::move(e));
    }
    // Due one frame after the last move, so the finger spends a frame at its target before
    // lifting.
    InputSource::Event up = event(Type::Touch, frames + 1);
    up.code = id;
    up.position = to;
    up.hasPosition = true;
    up.phase = TouchPhase::Ended;
    source_.push(std::move(up));
    return id;
}

// The releases are themselves queued for the next frame, so idle() stays false until they are
// applied if anything was held. Does nothing during playback.
void ScriptedInput::clear() { source_.releaseAll(); }

}  // namespace platform::input
