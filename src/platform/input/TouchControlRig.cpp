/*
 * Turns a frame's touches into named virtual buttons and axes. Enabling the rig adds it to the
 * InputSystem, and disabling removes it and drops its fingers. In between, update() works in two
 * passes: the first gives each newly pressed finger a role, kept in fingers_ by touch id until the
 * finger lifts, and the second rebuilds the counters, the stick value and the look drag from those
 * roles. The state getters read what the latest update() left in the members.
 */
#include "platform/input/TouchControlRig.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"

namespace platform::input {
namespace {

glm::vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

bool NormalisedRect::contains(glm::vec2 n) const {
    // The right and bottom edges lie outside, so two rectangles that share an edge do not both
    // claim a point on it.
    return n.x >= x && n.x < x + width && n.y >= y && n.y < y + height;
}

glm::vec4 NormalisedRect::toPixels() const {
    const glm::vec2 s = screenSize();
    return {x * s.x, y * s.y, width * s.x, height * s.y};
}

TouchControlRig* TouchControlRig::create(Engine& engine, GameObject* parent) {
    return engine.createObject(kObjectName, parent)->addComponent<TouchControlRig>();
}

glm::vec2 TouchControlRig::stickCentrePixels() const {
    const glm::vec4 r = moveStick.toPixels();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

float TouchControlRig::stickRadiusPixels() const {
    const glm::vec4 r = moveStick.toPixels();
    // At least one pixel, because update() divides by this and a stick rectangle without area
    // would give 0.
    return std::max(1.0f, std::min(r.z, r.w) * 0.5f);
}

void TouchControlRig::onEnable() { engine().systemOrAdd<InputSystem>().addRig(*this); }

void TouchControlRig::onDisable() {
    // Looks the system up without adding it, so that disabling a rig does not create an
    // InputSystem just to leave it.
    if (InputSystem* s = engine().system<InputSystem>()) s->removeRig(*this);
    releaseAll();
}

void TouchControlRig::releaseAll() {
    // A finger still down when its role is forgotten is past Began, so update() does not adopt it
    // again after the rig is re-enabled.
    fingers_.clear();
    fireFingers_ = zoomFingers_ = breathFingers_ = lookFingers_ = 0;
    stickFinger_.reset();
    stickValue_ = glm::vec2(0.0f);
}

void TouchControlRig::update(const std::vector<Touch>& touches, const UiHitTest& overUi, VirtualInput& out) {
    const glm::vec2 size = screenSize();
    // Fingers that lifted without an Ended frame (their source let go) are dropped.
    std::erase_if(fingers_, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.id == entry.first; });
    });
    for (const Touch& t : touches) {
        // Only a press seen in its Began frame gets a role. The order of the tests settles
        // overlaps: in the default layout (0.9, 0.7) lies in both the fire button and the look
        // zone, and becomes Fire.
        if (t.phase == TouchPhase::Began && !fingers_.contains(t.id)) {
            const glm::vec2 n = t.position / size;
            Role role = Role::Ignored;
            if (overUi && overUi(t.position)) {
                role = Role::Ignored;
            } else if (fireButton.contains(n)) {
                role = Role::Fire;
            } else if (zoomButton.contains(n)) {
                role = Role::Zoom;
            } else if (breathButton.contains(n)) {
                role = Role::Breath;
            } else if (moveStick.contains(n) && !stickFinger_) {
                // A second finger on a stick already held falls through to the look zone test,
                // which the default layout places clear of the stick, so it ends up Ignored.
                role = Role::Stick;
                stickFinger_ = t.id;
            } else if (lookZone.contains(n)) {
                role = Role::Look;
            }
            fingers_[t.id] = role;
        }
    }

    fireFingers_ = zoomFingers_ = breathFingers_ = lookFingers_ = 0;
    stickValue_ = glm::vec2(0.0f);
    glm::vec2 look(0.0f);
    for (const Touch& t : touches) {
        auto it = fingers_.find(t.id);
        if (it == fingers_.end()) continue;
        const bool down = t.phase != TouchPhase::Ended;
        switch (it->second) {
            case Role::Fire:
                fireFingers_ += down ? 1 : 0;
                break;
            case Role::Zoom:
                zoomFingers_ += down ? 1 : 0;
                break;
            case Role::Breath:
                breathFingers_ += down ? 1 : 0;
                break;
            case Role::Look:
                // The drag of the Ended frame still counts, so the last movement before a lift is
                // not lost.
                look += t.delta;
                lookFingers_ += down ? 1 : 0;
                break;
            case Role::Stick:
                if (down) {
                    glm::vec2 v = (t.position - stickCentrePixels()) / stickRadiusPixels();
                    // Screen y runs down but the axis runs up. An offset of (60, 80) pixels at
                    // radius 50 becomes (1.2, -1.6), of length 2, and is scaled back to (0.6,
                    // -0.8).
                    v.y = -v.y;
                    const float len = glm::length(v);
                    stickValue_ = len > 1.0f ? v / len : v;
                }
                break;
            case Role::Ignored:
                break;
        }
        if (!down) {
            // The stick is freed after roles were given out, so a new finger can take it from the
            // next frame on.
            if (stickFinger_ == t.id) stickFinger_.reset();
            fingers_.erase(it);
        }
    }

    if (fireFingers_ > 0) out.hold("Fire1");
    if (zoomFingers_ > 0) out.hold("Fire2");
    if (breathFingers_ > 0) out.hold("Breath");
    // Both axes divide by the height, so equal drags sideways and upwards give equal amounts.
    const float perPixel = lookSensitivity / size.y;
    if (look.x != 0.0f) out.add("Mouse X", look.x * perPixel);
    if (look.y != 0.0f) out.add("Mouse Y", -look.y * perPixel);
    if (stickValue_.x != 0.0f) out.add("Horizontal", stickValue_.x);
    if (stickValue_.y != 0.0f) out.add("Vertical", stickValue_.y);
}

}  // namespace platform::input
