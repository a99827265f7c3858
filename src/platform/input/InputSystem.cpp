/*
 * Combines the desktop feed, the script and the touch rigs into one state per frame. beginFrame()
 * only marks a roll as pending; the first read, present() or the next beginFrame() carries it out,
 * and pending_ makes sure it runs once. Within roll() the order matters: sources, then pointer
 * position, then the owner of each mouse button, then virtual controls, rigs and clamping, and
 * last the pointer list and the hold. Pressed and released queries compare this result with the
 * copy saved from the previous roll.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/TouchControlRig.h"

namespace platform::input {

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<InputSystem>() : nullptr;
}

// Adds one source's devices to the virtual controls. Reads mouseOnUi_, so that must be up to date
// for this frame first.
void InputSystem::mapSource(const InputSource& s, VirtualInput& out) const {
    const auto free = [&](int b) {
        return s.mouseButton(b) && !mouseOnUi_.test(static_cast<std::size_t>(b));
    };
    if (free(DesktopInput::kLeftButton)) out.hold("Fire1");
    if (free(DesktopInput::kRightButton)) out.hold("Fire2");
    if (s.key(Key::Space)) out.hold("Jump");
    for (const auto& [name, held] : s.buttons()) {
        if (held) out.hold(name);
    }
    // Two keys for one direction count once: D with RightArrow gives 1, and adding A brings
    // horizontal back to 0.
    const auto pair = [&](Key a, Key b) { return s.key(a) || s.key(b) ? 1.0f : 0.0f; };
    const float horizontal = pair(Key::D, Key::RightArrow) - pair(Key::A, Key::LeftArrow);
    const float vertical = pair(Key::W, Key::UpArrow) - pair(Key::S, Key::DownArrow);
    if (horizontal != 0.0f) out.add("Horizontal", horizontal);
    if (vertical != 0.0f) out.add("Vertical", vertical);
    const glm::vec2 d = s.mouseDelta();
    if (d.x != 0.0f) out.add("Mouse X", d.x * mouseSensitivity_);
    // Pixel y grows downwards, so the sign flips: moving the mouse up 10 pixels at sensitivity 0.1
    // gives +1.
    if (d.y != 0.0f) out.add("Mouse Y", -d.y * mouseSensitivity_);
    if (s.wheel() != 0.0f) out.add("Mouse ScrollWheel", s.wheel() * 0.1f);
    // Values given by name are added as they are, without mouse sensitivity.
    for (const auto& [name, value] : s.axes()) out.add(name, value);
}

void InputSystem::beginFrame(Engine& engine) {
    // Settles a frame nobody read or presented before held_ and the frame counters move on, as its
    // roll depends on both.
    if (pending_) roll();
    held_ = engine.gameHeld();
    desktop_.source().begin();
    scripted_.source().begin();
    pending_ = true;
    // Must follow both begin() calls, because inject() stamps events with the frame begun last. A
    // feed that reads input sets off the roll, and what it injects after that misses this frame.
    if (frameFeed_) frameFeed_();
}

void InputSystem::present(Engine&) {
    if (pending_) roll();
}

void InputSystem::roll() {
    pending_ = false;  // first: the UI hit test below may read input
    desktop_.source().roll();
    scripted_.source().roll();
    const InputSource& d = desktop_.source();
    const InputSource& s = scripted_.source();

    previous_ = std::move(now_);
    // A moved-from object has no guaranteed content, so it is emptied before being filled again.
    now_.clear();
    previousKeys_ = keys_;
    keys_ = d.keys() | s.keys();
    previousMouse_ = mouse_;
    mouse_.reset();
    for (int b = 0; b < InputSource::kMouseButtons; ++b) {
        mouse_.set(static_cast<std::size_t>(b), d.mouseButton(b) || s.mouseButton(b));
    }
    if (d.mousePositionReported()) mousePosition_ = d.mousePosition();
    // The script wins when both sources report a position; when neither does, the last one stays.
    if (s.mousePositionReported()) mousePosition_ = s.mousePosition();

    touches_ = d.touches();
    touches_.insert(touches_.end(), s.touches().begin(), s.touches().end());

    // A mouse button pressed on a widget belongs to the UI until released: the
    // click on a panel's button must not also fire or zoom the rifle.
    for (int b = 0; b < InputSource::kMouseButtons; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (!mouse_.test(i)) {
            mouseOnUi_.reset(i);
        } else if (!previousMouse_.test(i) && uiHitTest_ && uiHitTest_(mousePosition_)) {
            // Tested only as the press arrives, at the position set above: a press begun off the
            // widgets stays with the game even when dragged over one.
            mouseOnUi_.set(i);
        }
    }
    // Without a hit test, every position counts as off the widgets.
    const auto offUi = [&](glm::vec2 p) { return !(uiHitTest_ && uiHitTest_(p)); };
    pressedOffUi_ = mouse_.test(0) && !previousMouse_.test(0) && !mouseOnUi_.test(0);
    for (const Touch& t : touches_)
        pressedOffUi_ = pressedOffUi_ || (t.phase == TouchPhase::Began && offUi(t.position));
    mapSource(d, now_);
    mapSource(s, now_);
    // Rigs may be removed from the list by their own hooks; walk a copy.
    const std::vector<Ref<TouchControlRig>> rigs = rigs_;
    for (const Ref<TouchControlRig>& ref : rigs) {
        if (TouchControlRig* rig = ref.get(); rig && rig->isActiveAndEnabled()) {
            // Each rig fills an empty VirtualInput, so it cannot alter what the sources or other
            // rigs contributed.
            VirtualInput fromRig;
            rig->update(touches_, uiHitTest_, fromRig);
            now_.merge(fromRig);
        }
    }
    // Done after all contributions: D held on both the desktop and the script adds up to 2 and is
    // cut to 1. Mouse axes stay unclamped.
    now_.clamp("Horizontal", -1.0f, 1.0f);
    now_.clamp("Vertical", -1.0f, 1.0f);

    // Copied before the hold below empties touches_, so the UI still gets its pointers.
    pointers_ = touches_;
    const bool left = mouse_.test(0);
    const bool leftBefore = previousMouse_.test(0);
    // Includes the frame after the button was last held, so that the UI receives an Ended phase.
    if (left || leftBefore) {
        Touch m;
        m.id = kMousePointerId;
        m.position = mousePosition_;
        m.delta = d.mouseDelta() + s.mouseDelta();
        m.phase = !left                        ? TouchPhase::Ended
                  : !leftBefore                ? TouchPhase::Began
                  : m.delta != glm::vec2(0.0f) ? TouchPhase::Moved
                                               : TouchPhase::Stationary;
        pointers_.push_back(m);
    }
    // Under an overlay that holds the game only the UI sees the pointers.
    if (held_) {
        // mouse_ is left alone and its readers test held_ instead. If it were cleared, a button
        // kept down through the hold would look newly pressed and be hit-tested again.
        now_.clear();
        keys_.reset();
        touches_.clear();
    }
}

bool InputSystem::anyKey() const {
    // Rolls first if needed, since the lines below read the members directly.
    settled();
    return keys_.any() || (!held_ && mouse_.any()) ||
           std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended; });
}

bool InputSystem::anyKeyDown() const {
    settled();
    return (keys_ & ~previousKeys_).any() || (!held_ && (mouse_ & ~previousMouse_).any()) ||
           std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool InputSystem::mouseButton(int button) const {
    settled();
    return !held_ && button >= 0 && button < InputSource::kMouseButtons &&
           mouse_.test(static_cast<std::size_t>(button));
}

bool InputSystem::mouseButtonDown(int button) const {
    // mouseButton() settles the frame and checks the range, so previousMouse_ is only tested with
    // a valid index.
    return mouseButton(button) && !previousMouse_.test(static_cast<std::size_t>(button));
}

bool InputSystem::mouseButtonUp(int button) const {
    settled();
    return !held_ && button >= 0 && button < InputSource::kMouseButtons &&
           !mouse_.test(static_cast<std::size_t>(button)) &&
           previousMouse_.test(static_cast<std::size_t>(button));
}

// Adding a rig twice has no effect. One added while roll() walks its copy of the list is first
// updated in the next roll.
void InputSystem::addRig(const TouchControlRig& rig) {
    const Ref<TouchControlRig> ref(&rig);
    if (std::find(rigs_.begin(), rigs_.end(), ref) == rigs_.end()) rigs_.push_back(ref);
}

void InputSystem::removeRig(const TouchControlRig& rig) {
    const Ref<TouchControlRig> ref(&rig);
    std::erase(rigs_, ref);
}

}  // namespace platform::input
