#pragma once

#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Key.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Touch.h"
#include "platform/input/VirtualInput.h"

namespace platform::input {

class TouchControlRig;

// The input backend. Once per frame it rolls: it applies the events its
// sources queued (the desktop feed, the script), lets every enabled
// touch-control rig read the frame's touches, and combines the three into the
// state the Input facade reads for the whole frame: a button or key is held
// when any source holds it, axis values add up ("Horizontal" and "Vertical"
// clamped to [-1, 1]), and pressed / released this frame compare the combined
// state with the previous frame's.
//
// The frame begins at beginFrame; the roll itself happens at the first read
// of the frame (or at present when nobody read). So the desktop events a
// window pumps in its own beginFrame belong to that frame whichever system was
// added first, and script events queued during a frame wait for the next one.
// While the engine holds the game (Engine::holdGame) every read gives neutral
// input (nothing held, no axis, no touch); pointers() still reach the UI.
// Obtain it with engine.systemOrAdd<InputSystem>().
class InputSystem : public EngineSystem {
public:
    InputSystem() = default;
    ~InputSystem() override;

    // The system of the current engine, or nullptr when none was added.
    static InputSystem* current();

    void beginFrame(Engine& engine) override;
    void present(Engine& engine) override;

    DesktopInput& desktop() { return desktop_; }
    ScriptedInput& scripted() { return scripted_; }

    // Axis units per pixel of mouse motion (0.1 by default).
    void setMouseSensitivity(float unitsPerPixel) { mouseSensitivity_ = unitsPerPixel; }
    float mouseSensitivity() const { return mouseSensitivity_; }
    void setUiHitTest(UiHitTest test) { uiHitTest_ = std::move(test); }
    // Called at the start of every frame once the sources have begun it and
    // before anything can read it: a replay injects the recorded events here.
    void setFrameFeed(std::function<void()> feed) { frameFeed_ = std::move(feed); }

    // The combined state of this frame.
    float axis(std::string_view name) const { return settled().now_.axis(name); }
    bool button(std::string_view name) const { return settled().now_.held(name); }
    bool buttonDown(std::string_view name) const {
        return settled().now_.held(name) && !previous_.held(name);
    }
    bool buttonUp(std::string_view name) const { return !settled().now_.held(name) && previous_.held(name); }
    bool key(Key k) const { return settled().keys_.test(index(k)); }
    bool keyDown(Key k) const { return settled().keys_.test(index(k)) && !previousKeys_.test(index(k)); }
    bool keyUp(Key k) const { return !settled().keys_.test(index(k)) && previousKeys_.test(index(k)); }
    bool anyKey() const;
    bool anyKeyDown() const;
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return settled().mousePosition_; }
    // Fingers of every source (the desktop's and the script's).
    const std::vector<Touch>& touches() const { return settled().touches_; }
    // Touches plus the mouse (id kMousePointerId) while its left button is
    // held or released this frame: what the UI hit-tests.
    const std::vector<Touch>& pointers() const { return settled().pointers_; }
    // A finger or the left mouse button went down this frame where no widget
    // takes the press (judged as the press arrives, before the UI acts on it).
    bool pressedOffUi() const { return settled().pressedOffUi_; }

    // Rigs register themselves while enabled.
    void addRig(const TouchControlRig& rig);
    void removeRig(const TouchControlRig& rig);

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    void mapSource(const InputSource& source, VirtualInput& out) const;
    // Rolls the frame begun last, once. Reads roll first: the system is never
    // const itself (the engine owns it), only the reading view is.
    void roll();
    const InputSystem& settled() const {
        if (pending_) const_cast<InputSystem*>(this)->roll();
        return *this;
    }

    bool pending_ = false;
    bool held_ = false;

    DesktopInput desktop_;
    ScriptedInput scripted_;
    float mouseSensitivity_ = 0.1f;
    UiHitTest uiHitTest_;
    std::function<void()> frameFeed_;
    std::vector<Ref<TouchControlRig>> rigs_;

    VirtualInput now_;
    VirtualInput previous_;
    std::bitset<kKeyCount> keys_;
    std::bitset<kKeyCount> previousKeys_;
    std::bitset<InputSource::kMouseButtons> mouse_;
    std::bitset<InputSource::kMouseButtons> previousMouse_;
    std::bitset<InputSource::kMouseButtons> mouseOnUi_;  // pressed on a widget, not yet released
    bool pressedOffUi_ = false;
    glm::vec2 mousePosition_{0.0f};
    std::vector<Touch> touches_;
    std::vector<Touch> pointers_;
};

}  // namespace platform::input
