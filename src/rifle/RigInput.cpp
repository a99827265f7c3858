#include "rifle/RigInput.h"

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/GunHanddle.h"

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
        l->Aim(glm::vec2(Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")));
        l->Move(glm::vec3(Input::getAxis("Horizontal"), 0.0f, Input::getAxis("Vertical")));
        l->Jump(Input::getButton("Jump"));
        const bool steady = Input::getKey(Key::LeftShift);
        l->breathTarget = steady ? 0.0f : 1.0f;
        l->Boost(steady);
    }
    GunHanddle* h = handler.get();
    if (!h) return;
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
