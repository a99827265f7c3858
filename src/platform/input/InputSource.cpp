/*
 * Queues raw input events and turns them, one roll per frame, into held state (keys, buttons,
 * touches) and per-frame sums (motion, wheel, axes). roll() first clears what belonged to the
 * previous frame, then walks the queue in arrival order, hands each event that may run to apply(),
 * and puts the rest back for a later roll. The result of apply() tells roll() whether a control
 * really changed, which decides what must wait and what is captured. begin() has to advance the
 * frame counter before roll(), since due times are compared with it.
 */
#include "platform/input/InputSource.h"

#include <algorithm>
#include <set>

namespace platform::input {
namespace {

using Type = InputSource::Event::Type;

// The control an event presses, releases or moves; motion, wheel and axis
// events belong to none.
struct ControlKey {
    Type type;
    int code;
    std::string name;
    // Supplies the ordering std::set needs, comparing type, then code, then name, so key 1 and
    // mouse button 1 stay distinct.
    auto operator<=>(const ControlKey&) const = default;  // NOLINT(modernize-use-nullptr): false positive
};

// Returns false and leaves out untouched for events that belong to no control.
bool controlOf(const InputSource::Event& e, ControlKey& out) {
    switch (e.type) {
        case Type::Key:
        case Type::MouseButton:
        case Type::Touch:
            out = {e.type, e.code, {}};
            return true;
        case Type::Button:
            out = {e.type, 0, e.name};
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputSource::push(Event event) {
    if (!playback_) queue_.push_back(std::move(event));
}

void InputSource::inject(Event event) {
    // Replaces the due time the event was recorded with, so it runs in the upcoming roll of the
    // frame already begun.
    event.due = rolls_;
    queue_.push_back(std::move(event));
}

void InputSource::setCapture(bool on) {
    capture_ = on;
    // Cleared in both directions, so a capture starts empty and none of it lingers after switching
    // off.
    applied_.clear();
}

bool InputSource::mouseButton(int button) const {
    // The range is checked first because bitset::test throws on an index out of range.
    return button >= 0 && button < kMouseButtons && mouse_.test(static_cast<std::size_t>(button));
}

// The pointer goes into touches_ and is valid only until that vector grows or shrinks.
Touch* InputSource::findTouch(int id) {
    for (Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

void InputSource::roll() {
    // An ended touch stays listed for the one frame that reports its end and goes here, before new
    // events, so its id can begin again in this roll.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = glm::vec2(0.0f);
    }
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    axes_.clear();
    positionReported_ = false;
    applied_.clear();

    std::vector<Event> later;
    std::set<ControlKey> changed;  // pressed or released in this roll
    std::set<ControlKey> blocked;  // a change waits: so do its later events
    // Example: press, release and press of one key are queued together. This roll applies the
    // first press; the release finds the key in changed and blocks it, so the second press waits
    // too. The next roll applies the release, and the one after that the second press.
    for (Event& e : queue_) {
        if (e.due > rolls_) {
            later.push_back(std::move(e));
            continue;
        }
        ControlKey key;
        const bool isControl = controlOf(e, key);
        if (isControl && blocked.contains(key)) {
            later.push_back(std::move(e));
            continue;
        }
        // Touch moves are not changes, so several can follow a Began within one roll.
        const bool isChange = e.type != Type::Touch ? isControl : e.phase != TouchPhase::Moved;
        if (isChange && changed.contains(key)) {
            blocked.insert(key);
            later.push_back(std::move(e));
            continue;
        }
        const bool pressedOrReleased = apply(e);
        // Only a real change uses up the control's turn: a repeated press of a held key does not
        // delay the release behind it.
        if (pressedOrReleased && isControl) changed.insert(key);
        // A mouse button or touch event that changed nothing is still captured, as it may have
        // carried a position.
        const bool noOp = !pressedOrReleased && (e.type == Type::Key || e.type == Type::Button);
        if (capture_ && !noOp) applied_.push_back(e);
    }
    // Waiting events keep their relative order, which the blocking above relies on.
    queue_.swap(later);
}

bool InputSource::apply(const Event& e) {
    // Runs before the button checks below, so even a click that changes no button updates the
    // pointer.
    if (e.hasPosition) {
        if (e.type == Type::MouseMotion || e.type == Type::MouseButton) {
            mousePosition_ = e.position;
            positionReported_ = true;
        }
    }
    switch (e.type) {
        case Type::Key: {
            const std::size_t i = static_cast<std::size_t>(e.code);
            // A negative code becomes a huge index in the cast and is refused here; index 0 is
            // Key::None.
            if (i == 0 || i >= kKeyCount || keys_.test(i) == e.down) return false;
            keys_.set(i, e.down);
            return true;
        }
        case Type::MouseButton: {
            if (e.code < 0 || e.code >= kMouseButtons) return false;
            const std::size_t i = static_cast<std::size_t>(e.code);
            if (mouse_.test(i) == e.down) return false;
            mouse_.set(i, e.down);
            return true;
        }
        case Type::MouseMotion:
            mouseDelta_ += e.delta;
            return false;
        case Type::Wheel:
            wheel_ += e.value;
            return false;
        case Type::Axis:
            axes_[e.name] += e.value;
            return false;
        case Type::Button: {
            auto it = buttons_.find(e.name);
            const bool was = it != buttons_.end() && it->second;
            if (was == e.down) return false;
            if (e.down) {
                buttons_[e.name] = true;
            } else {
                // The iterator is valid here: was equals true, so the name was found. Erasing
                // keeps only held names in the map.
                buttons_.erase(it);
            }
            return true;
        }
        case Type::Touch: {
            Touch* t = findTouch(e.code);
            if (!t) {
                if (e.phase != TouchPhase::Began) return false;  // not down: nothing to move or lift
                touches_.push_back({e.code, e.position, glm::vec2(0.0f), TouchPhase::Began});
                return true;
            }
            // A move that follows the end within the same roll is dropped here.
            if (t->phase == TouchPhase::Ended) return false;
            // A second press of a finger still down counts as a move.
            const glm::vec2 p = e.hasPosition ? e.position : t->position;
            // Sums over the roll: moves from x 10 to 14 and then to 20 give a delta of 10.
            t->delta += p - t->position;
            t->position = p;
            if (e.phase == TouchPhase::Ended) {
                t->phase = TouchPhase::Ended;
                return true;
            }
            // A touch that began in this roll keeps Began even if it also moved, so readers do not
            // miss the press.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return false;
        }
    }
    return false;
}

void InputSource::releaseAll() {
    if (playback_) return;
    queue_.clear();
    // Due in the next frame, so a roll still outstanding for the current frame does not apply the
    // releases.
    const std::uint64_t now = nextRoll();
    auto release = [&](Type type, int code, std::string name) {
        Event e;
        e.type = type;
        e.code = code;
        e.name = std::move(name);
        e.down = false;
        e.due = now;
        queue_.push_back(std::move(e));
    };
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (keys_.test(i)) release(Type::Key, static_cast<int>(i), {});
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (mouse_.test(static_cast<std::size_t>(b))) release(Type::MouseButton, b, {});
    }
    for (const auto& [name, held] : buttons_) {
        if (held) release(Type::Button, 0, name);
    }
    // Touches that have already ended get an event too; the next roll removes them first, and the
    // event then finds nothing to lift.
    for (const Touch& t : touches_) {
        Event e;
        e.type = Type::Touch;
        e.code = t.id;
        e.position = t.position;
        e.hasPosition = true;
        e.phase = TouchPhase::Ended;
        e.due = now;
        queue_.push_back(std::move(e));
    }
}

}  // namespace platform::input
