#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::ui {
class Image;
class Slider;
class Text;
}  // namespace platform::ui
class Gun;

// The rifle's part of the HUD, following the live rifle (Gun::instance):
// its name and its rounds at the top left, the zoom slider ("ZoomSlider",
// whole steps, 0 being the unscoped view) with the magnification above it at
// the bottom right, and the breath gauge under the reticle. The gauge shows
// the air left for holding the breath while the scope is up or the air is
// not full, red while the player is winded. The zoom controls and the gauge
// hide while the kill-cam has the view.
class RifleHud : public platform::ComponentOf<RifleHud> {
public:
    platform::Ref<platform::ui::Text> rifleName;
    platform::Ref<platform::ui::Text> rounds;
    platform::Ref<platform::ui::Slider> zoomSlider;
    platform::Ref<platform::ui::Text> magnification;
    platform::Ref<platform::ui::Image> breathGauge;  // the frame; its child is the fill
    platform::Ref<platform::ui::Image> breathFill;

    void onLateFrame() override;

    // "1 + 29": the chamber, then the magazine; "RELOADING" while reloading.
    static std::string roundsText(const Gun& gun);
    // The rifle's name as the HUD writes it (its model's name in capitals).
    static std::string nameText(const Gun& gun);
    // "x4" for a step of a quarter of the unscoped field of view (one
    // decimal when not whole: "x8.6"); "ZOOM" while the scope is down.
    static std::string magnificationText(const Gun& gun);

    // Builds the widgets under hud, which fills the screen.
    static RifleHud* build(platform::Engine& engine, platform::GameObject& hud);
};
