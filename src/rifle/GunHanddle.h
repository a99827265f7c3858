#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Gun;
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Slider;
}

// The weapon handler: routes the player's controls to the current rifle.
// Every operation does nothing without a current rifle.
class GunHanddle : public platform::ComponentOf<GunHanddle> {
public:
    platform::Ref<platform::render::Camera> FPScamera;
    std::vector<platform::Ref<Gun>> Guns;
    int GunIndex = 0;
    platform::Ref<Gun> CurrentGun;
    platform::Ref<platform::ui::Slider> mainSlider;

    void Shoot();
    // While the current rifle's kill-cam has the view, a press of the fire
    // control skips it instead of firing (Gun::SkipKillCam).
    bool killCamShowing() const;
    void SkipKillCam();
    void Zoom();
    void ZoomAdjust(int delta);
    void ZoomToggle();
    void Reload();
    void OffsetAdjust(glm::vec2 adj);
    void HoldBreath(int value);
    void SwitchGun();
    // Refused while the main camera is off (the kill-cam is showing).
    void SwitchGun(int index);

    // Takes the active rifles below the handler when Guns is empty, gives
    // them the main camera, binds the zoom slider to the current rifle's
    // sliderValue, and selects rifle 0.
    void onStart() override;
};
