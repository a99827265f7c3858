#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform::input {

// One feed of raw input (the desktop, the script): events are queued by the
// feeder at any time and applied when the input system rolls the frame (see
// InputSystem). An event may name the first frame it belongs to (due).
//
// Per control (a key, a mouse button, a virtual button, a touch id) at most
// one press or release is applied per frame; a later one waits for the next
// frame, and so does every later event of that control, so a press and a
// release that arrive between two frames still read as held for one frame.
// Motion, wheel and axis values that arrive within a frame add up.
//
// Recording and replay: with capture on, a roll keeps the events it applied,
// in order; fed back by inject() into a source in playback, the same events
// in the same frames give the same state, frame by frame. A source in
// playback ignores its live feed (push, releaseAll).
class InputSource {
public:
    static constexpr int kMouseButtons = 5;

    struct Event {
        enum class Type { Key, MouseButton, MouseMotion, Wheel, Touch, Button, Axis };
        Type type = Type::Key;
        int code = 0;      // key, mouse button or touch id
        std::string name;  // virtual button or axis
        bool down = false;
        bool hasPosition = false;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        float value = 0.0f;
        TouchPhase phase = TouchPhase::Began;
        std::uint64_t due = 0;  // first roll that may apply it
    };

    void push(Event event);
    // A frame has begun: events queued from now on for "the next frame" wait for the one after.
    void begin() { ++rolls_; }
    // Applies the events due by the frame begun last; the state below then
    // describes that frame. Once per frame.
    void roll();
    // Drops every queued event and releases everything held (touches end).
    void releaseAll();

    // While on, each roll keeps the events it applied (applied()). Events that
    // changed nothing and moved nothing (a press of a key already held) are
    // left out: they play no part in what the frame reads.
    void setCapture(bool on);
    const std::vector<Event>& applied() const { return applied_; }
    // While on, push() and releaseAll() do nothing: only inject() feeds the source.
    void setPlayback(bool on) { playback_ = on; }
    bool playback() const { return playback_; }
    // Queues an event for the frame begun last (call after begin()).
    void inject(Event event);
    // Index of the next frame to begin (the first is 1).
    std::uint64_t nextRoll() const { return rolls_ + 1; }
    bool pending() const { return !queue_.empty(); }

    bool key(Key k) const { return keys_.test(static_cast<std::size_t>(k)); }
    const std::bitset<kKeyCount>& keys() const { return keys_; }
    bool mouseButton(int button) const;
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    float wheel() const { return wheel_; }
    // Last reported pointer position, and whether one was reported this frame.
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool mousePositionReported() const { return positionReported_; }
    // Virtual buttons held by explicit events (the script).
    const std::map<std::string, bool, std::less<>>& buttons() const { return buttons_; }
    // Axis values given for this frame only.
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    bool apply(const Event& e);  // true when the event pressed or released something
    Touch* findTouch(int id);

    std::vector<Event> queue_;
    bool capture_ = false;
    bool playback_ = false;
    std::vector<Event> applied_;
    std::uint64_t rolls_ = 0;
    std::bitset<kKeyCount> keys_;
    std::bitset<kMouseButtons> mouse_;
    glm::vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 mousePosition_{0.0f};
    bool positionReported_ = false;
    std::map<std::string, bool, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<Touch> touches_;
};

}  // namespace platform::input
