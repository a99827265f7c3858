/*
 * Turns touches into look, move, fire and zoom calls. Each frame first gathers the input of all
 * fingers by the zone recorded when they went down, then passes the sums on once to the look
 * controller and the weapon handler. A time hold blocks everything but movement.
 */
#include "rifle/TouchZoneInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/GunHanddle.h"
#include "rifle/TimeManager.h"

using platform::input::Input;
using platform::input::NormalisedRect;
using platform::input::Touch;
using platform::input::TouchPhase;

namespace {
glm::vec2 normalised(const Touch& t) {
    return {t.position.x / static_cast<float>(platform::Screen::width()),
            t.position.y / static_cast<float>(platform::Screen::height())};
}

// The finger's offset from the zone's centre, x right and y up, 1 at the edge.
glm::vec2 stick(const NormalisedRect& zone, const Touch& t) {
    const glm::vec2 p = normalised(t);
    const glm::vec2 half(std::max(zone.width * 0.5f, 1e-6f), std::max(zone.height * 0.5f, 1e-6f));
    const glm::vec2 centre(zone.x + half.x, zone.y + half.y);
    // Touch y grows downward, so it is flipped here. In the default move zone the centre is (0.15,
    // 0.75); a finger at (0.225, 0.625) gives (0.5, 0.5).
    glm::vec2 v((p.x - centre.x) / half.x, (centre.y - p.y) / half.y);
    return glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f));
}
}  // namespace

void TouchZoneInput::onStart() {
    if (!handler) handler = engine().findObjectOfType<GunHanddle>();
    if (!look) look = gameObject().getComponentInParent<FirstPersonLook>();
}

void TouchZoneInput::onFrame() {
    glm::vec2 lookInput(0.0f);
    glm::vec2 moveInput(0.0f);
    bool shoot = false;
    bool zoomReleased = false;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            const glm::vec2 p = normalised(t);
            Zone zone = Zone::None;
            // The order matters where zones overlap: the default aim zone covers the shoot and
            // zoom zones, so it is tested last or it would take their fingers.
            if (shootZone.contains(p)) {
                zone = Zone::Shoot;
            } else if (zoomZone.contains(p)) {
                zone = Zone::Zoom;
            } else if (moveZone.contains(p)) {
                zone = Zone::Move;
            } else if (aimZone.contains(p)) {
                zone = Zone::Aim;
            }
            fingers_[t.id] = zone;
        }
        const auto it = fingers_.find(t.id);
        // A finger whose start was not seen here has no zone and is ignored.
        if (it == fingers_.end()) continue;
        switch (it->second) {
            case Zone::Aim:
                lookInput += glm::vec2(t.delta.x, -t.delta.y) * touchSensitivity;
                break;
            case Zone::Move:
                // A lifting finger leaves the movement at zero, so the player stops in that same
                // frame.
                if (t.phase != TouchPhase::Ended) moveInput = stick(moveZone, t);
                break;
            case Zone::Shoot:
                shoot = true;
                break;
            case Zone::Zoom:
                // Counts wherever the finger lifts, since its zone was fixed when it went down.
                zoomReleased = zoomReleased || t.phase == TouchPhase::Ended;
                break;
            case Zone::None:
                break;
        }
        // Erased only after the switch has used the entry, so the last frame of a touch still
        // counts.
        if (t.phase == TouchPhase::Ended) fingers_.erase(it);
    }
    // While the level flow holds time, fingers are for the panels' buttons:
    // they neither turn the view nor work the rifle.
    const bool held = TimeManager::held();
    if (FirstPersonLook* l = look.get()) {
        if (!held) l->Aim(lookInput);
        l->Move(glm::vec3(moveInput.x, 0.0f, moveInput.y));
    }
    if (GunHanddle* h = handler.get(); h && !held) {
        // A finger put down off the widgets during the kill-cam skips it.
        if (h->killCamShowing()) {
            if (Input::pressedOffUi()) h->SkipKillCam();
        } else if (shoot) {
            h->Shoot();
        }
        if (zoomReleased) h->ZoomToggle();
    }
}
