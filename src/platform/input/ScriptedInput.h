#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

namespace platform::input {

// Input given by code (tests, the autoplay driver): everything a player could
// do, applied at the next frames' start exactly like the desktop feed, and
// mapped onto virtual controls the same way (a scripted Space is "Jump").
// "Next frame" below is the next frame whose start has not yet run.
class ScriptedInput {
public:
    // An axis value for the next frame only, added to the other sources.
    void setAxis(std::string_view axis, float value);
    // Virtual buttons ("Fire1"): held from the next frame until released.
    void press(std::string_view button);
    void release(std::string_view button);
    // Held for exactly the next frame: pressed in it, released in the one after.
    void tapButton(std::string_view button);

    void pressKey(Key key);
    void releaseKey(Key key);
    void tapKey(Key key);

    void mouseMove(glm::vec2 delta);
    void setMousePosition(glm::vec2 position);
    void mouseButton(int button, bool down);
    void wheel(float notches);

    // Fingers, in logical pixels (origin top-left). Ids chosen by touchDown
    // when id < 0 start at 100 so that they stay clear of real fingers.
    int touchDown(glm::vec2 position, int id = -1);
    void touchMove(int id, glm::vec2 position);
    void touchUp(int id);
    // Began at position in the next frame, Ended in the frame after. Returns the id.
    int tapAt(glm::vec2 position);
    // Began at from in the next frame, moved in equal steps over the following
    // `frames` frames to arrive at to, Ended in the frame after arrival.
    int drag(glm::vec2 from, glm::vec2 to, int frames);

    // Nothing queued any more.
    bool idle() const { return !source_.pending(); }
    // Drops what is queued and releases everything held.
    void clear();

    InputSource& source() { return source_; }
    const InputSource& source() const { return source_; }

private:
    InputSource::Event event(InputSource::Event::Type type, int framesAhead = 0) const;
    int newTouchId() { return nextTouchId_++; }

    InputSource source_;
    int nextTouchId_ = 100;
};

}  // namespace platform::input
