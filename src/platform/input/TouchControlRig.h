#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/input/Touch.h"
#include "platform/input/VirtualInput.h"

namespace platform::input {

// A rectangle in normalised screen coordinates: 0..1 of the width (x) and of
// the height (y), origin top-left, so a layout keeps its place on phone and
// desktop aspect ratios.
struct NormalisedRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool contains(glm::vec2 normalised) const;
    // {left, top, width, height} in logical pixels of the current screen.
    glm::vec4 toPixels() const;
};

// The on-screen touch controls, a component on the scene object named
// "Rivo-Rig". While it is enabled on an active object it turns the frame's
// touches into virtual input:
//   - the look zone: a finger that went down in it gives its drag as
//     "Mouse X" / "Mouse Y" (x right, y up), lookSensitivity axis units per
//     screen height dragged (72 matches the desktop mouse at 720 pixels);
//   - the fire button holds "Fire1", the zoom button "Fire2" and the breath
//     button "Breath" while a finger that went down on it stays down;
//   - the move stick: a finger that went down in it gives "Horizontal" /
//     "Vertical" from its offset to the stick's centre, full at half the
//     stick's shorter side, clamped to the unit circle.
// A finger belongs to the control it went down on (buttons first, then the
// stick, then the look zone) until it lifts; fingers that went down on the UI
// (InputSystem::setUiHitTest) or while the rig was off are ignored. Deactivated
// (ZoomDeactivator during the kill-cam) it feeds nothing and lets go of every
// finger. Drawing it is the UI's job: read the rectangles and states below.
class TouchControlRig : public ComponentOf<TouchControlRig> {
public:
    static constexpr const char* kObjectName = "Rivo-Rig";

    // A new active scene object named "Rivo-Rig" carrying a rig with the
    // default layout.
    static TouchControlRig* create(Engine& engine, GameObject* parent = nullptr);

    NormalisedRect lookZone{0.35f, 0.0f, 0.65f, 1.0f};
    NormalisedRect fireButton{0.84f, 0.58f, 0.13f, 0.23f};
    NormalisedRect zoomButton{0.84f, 0.30f, 0.13f, 0.2f};
    NormalisedRect breathButton{0.69f, 0.64f, 0.12f, 0.17f};
    NormalisedRect moveStick{0.03f, 0.52f, 0.24f, 0.43f};
    float lookSensitivity = 72.0f;

    bool firePressed() const { return fireFingers_ > 0; }
    bool zoomPressed() const { return zoomFingers_ > 0; }
    bool breathPressed() const { return breathFingers_ > 0; }
    bool lookActive() const { return lookFingers_ > 0; }
    bool stickActive() const { return stickFinger_.has_value(); }
    // Stick deflection, x right and y up, length at most 1 (zero when released).
    glm::vec2 stickValue() const { return stickValue_; }
    // The stick's centre and full-deflection radius in logical pixels.
    glm::vec2 stickCentrePixels() const;
    float stickRadiusPixels() const;

    void onEnable() override;
    void onDisable() override;

    // Called by the input system at the start of a frame with the frame's
    // touches; writes this frame's virtual input.
    void update(const std::vector<Touch>& touches, const UiHitTest& overUi, VirtualInput& out);

private:
    enum class Role { Fire, Zoom, Breath, Stick, Look, Ignored };
    void releaseAll();

    std::map<int, Role> fingers_;
    int fireFingers_ = 0;
    int zoomFingers_ = 0;
    int breathFingers_ = 0;
    int lookFingers_ = 0;
    std::optional<int> stickFinger_;
    glm::vec2 stickValue_{0.0f};
};

}  // namespace platform::input
