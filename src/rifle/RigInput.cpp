#include "rifle/RigInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/GunHanddle.h"
#include "rifle/TimeManager.h"

using platform::input::Input;
using platform::input::Key;

namespace {
FirstPersonLook* rigLook(platform::GameObject& self) {
    if (FirstPersonLook* l = self.getComponentInParent<FirstPersonLook>()) return l;
    platform::GameObject* root = &self;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    return root->getComponentInChildren<FirstPersonLook>();
}
}  // namespace

void RigInput::onStart() {
    if (!handler) handler = engine().findObjectOfType<GunHanddle>();
    if (!look) look = rigLook(gameObject());
}

void RigInput::onFrame() {
    if (FirstPersonLook* l = look.get()) {
        // While the level flow holds time (briefing, pause, outcome panels) the
        // pointer is the player's to press buttons with: it does not turn the view.
        if (platform::Time::timeScale() >= TimeManager::kHoldBelow) {
            l->Aim(glm::vec2(Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")));
        }
        l->Move(glm::vec3(Input::getAxis("Horizontal"), 0.0f, Input::getAxis("Vertical")));
        l->Jump(Input::getButton("Jump"));
        // Left Shift on a keyboard, the on-screen breath button on a touch screen.
        const bool steady = Input::getKey(Key::LeftShift) || Input::getButton("Breath");
        l->breathTarget = steady ? 0.0f : 1.0f;
        l->Boost(steady);
    }
    GunHanddle* h = handler.get();
    // Nor do the rifle's controls act behind the briefing, pause or outcome
    // panels: a right-click there would raise the scope under the panel.
    if (!h || TimeManager::held()) return;
    if (h->killCamShowing()) {
        // A click or tap off the widgets skips it.
        if (Input::getButtonDown("Fire1") || Input::pressedOffUi()) h->SkipKillCam();
    } else if (Input::getButton("Fire1")) {
        h->Shoot();
    }
    if (Input::getButtonDown("Fire2")) h->Zoom();
    const float wheel = Input::getAxis("Mouse ScrollWheel");
    if (wheel < 0.0f) h->ZoomAdjust(-1);
    if (wheel > 0.0f) h->ZoomAdjust(1);
    if (Input::getKeyDown(Key::R)) h->Reload();
    if (Input::getKeyDown(Key::Q)) h->SwitchGun();
    if (Input::getKeyDown(Key::Z)) h->OffsetAdjust(glm::vec2(0.0f, -1.0f));
    if (Input::getKeyDown(Key::X)) h->OffsetAdjust(glm::vec2(0.0f, 1.0f));
    if (Input::getKeyDown(Key::C)) h->OffsetAdjust(glm::vec2(-1.0f, 0.0f));
    if (Input::getKeyDown(Key::V)) h->OffsetAdjust(glm::vec2(1.0f, 0.0f));
}
