/*
 * Forwards the player's controls to the rifle held in CurrentGun and decides which rifle that is.
 * Start-up gathers the rifles, hands them the camera, hooks up the slider and ends by selecting
 * the first one. The control methods look CurrentGun up again on each call, so a switch takes
 * effect with the next press.
 */
#include "rifle/GunHanddle.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"

void GunHanddle::onStart() {
    if (Guns.empty()) {
        for (Gun* g : gameObject().getComponentsInChildren<Gun>()) Guns.emplace_back(g);
    }
    for (const platform::Ref<Gun>& ref : Guns) {
        Gun* g = ref.get();
        if (!g) continue;
        if (platform::render::Camera* cam = FPScamera.get()) {
            g->NormalCamera = cam;
            g->fovTemp = cam->fieldOfView();
        }
    }
    if (platform::ui::Slider* slider = mainSlider.get()) {
        // One listener serves all rifles because CurrentGun is read when the slider moves, not
        // when the listener is added. It holds a Ref instead of a bare this, so a change arriving
        // after the handler is gone does nothing.
        slider->onValueChanged.addListener([self = platform::Ref<GunHanddle>(this)](float) {
            if (GunHanddle* h = self.get()) {
                if (Gun* g = h->CurrentGun.get()) g->sliderValue();
            }
        });
    }
    SwitchGun(0);
}

void GunHanddle::Shoot() {
    if (Gun* g = CurrentGun.get()) g->Shoot();
}

bool GunHanddle::killCamShowing() const {
    const Gun* g = CurrentGun.get();
    return g && g->killCamShowing();
}

void GunHanddle::SkipKillCam() {
    if (Gun* g = CurrentGun.get()) g->SkipKillCam();
}

void GunHanddle::Zoom() {
    if (Gun* g = CurrentGun.get()) g->Zoom();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* g = CurrentGun.get()) g->ZoomDelta(delta);
}

void GunHanddle::ZoomToggle() {
    if (Gun* g = CurrentGun.get()) g->ZoomToggle();
}

void GunHanddle::Reload() {
    if (Gun* g = CurrentGun.get()) g->Reload();
}

void GunHanddle::OffsetAdjust(glm::vec2 adj) {
    if (Gun* g = CurrentGun.get()) g->Offset += adj;
}

void GunHanddle::HoldBreath(int value) {
    if (Gun* g = CurrentGun.get()) {
        if (FirstPersonLook* look = g->FPSmotor.get()) look->breathTarget = static_cast<float>(value);
    }
}

void GunHanddle::SwitchGun() {
    if (!CurrentGun) return;
    const int next = GunIndex + 1;
    // Wraps past the last rifle: with three rifles, index 2 gives next = 3, which selects 0.
    SwitchGun(next >= static_cast<int>(Guns.size()) ? 0 : next);
}

void GunHanddle::SwitchGun(int index) {
    platform::render::Camera* cam = FPScamera.get();
    // Tested before the loop below, so a refused switch leaves the current rifle active.
    if (!cam || !cam->enabled()) return;
    for (const platform::Ref<Gun>& ref : Guns) {
        if (Gun* g = ref.get()) g->SetActive(false);
    }
    if (!Guns.empty() && index >= 0 && index < static_cast<int>(Guns.size())) {
        GunIndex = index;
        CurrentGun = Guns[static_cast<std::size_t>(index)];
        if (Gun* g = CurrentGun.get()) g->SetActive(true);
    }
    platform::ui::Slider* slider = mainSlider.get();
    Gun* current = CurrentGun.get();
    if (slider && current) {
        // Slider values are zoom steps counted from 0, so a rifle with four fields of view gets a
        // maximum of 3.
        slider->setRange(slider->minValue(), static_cast<float>(current->ZoomFOVLists.size()) - 1.0f);
    }
}
