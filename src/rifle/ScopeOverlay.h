#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Image;
class Sprite;
}  // namespace platform::ui

// What the player sees through the scope: a round lens with a duplex
// reticle, black around it. The lens is the rifle's crosshair image, which
// the rifle switches on and off as it zooms; the black bars that fill the
// screen beside the lens follow that switch every late frame, and so does
// the eye camera's seen part (Camera::seenRect): the lens while it shows,
// as nothing of the world shows round it.
class ScopeOverlay : public platform::ComponentOf<ScopeOverlay> {
public:
    platform::Ref<platform::ui::Image> lens;
    platform::Ref<platform::ui::Image> leftBar, rightBar;
    // The camera the lens looks through (else the main camera).
    platform::Ref<platform::render::Camera> eye;

    void onLateFrame() override;
    // The bars take the lens's switch now (the rifle calls it when it sets
    // the lens, so both change in the same frame).
    void followLens();

    // Builds the lens ("ScopeCrosshair", off) and its bars under hud, which
    // fills the screen; returns the lens image for the rifles' crosshair.
    static platform::ui::Image* build(platform::Engine& engine, platform::GameObject& hud);
    // The lens picture, alpha only (the lens image draws it black): clear
    // inside the circle, covered outside, the reticle.
    static std::shared_ptr<platform::ui::Sprite> lensSprite(int size);
};
