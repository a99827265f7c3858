#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::input {
class TouchControlRig;
}
namespace platform::ui {
class Image;
}

namespace scenes {

// Draws the on-screen touch controls ("Rivo-Rig"): the fire, zoom and breath
// buttons and the move stick with its knob, where the rig reads its fingers. They
// show once the rig has taken a finger (a desktop player never sees them),
// brighten while held, and hide with the rig during the kill-cam. The
// drawings take no touches themselves, so the rig still gets every finger.
class TouchRigHud : public platform::ComponentOf<TouchRigHud> {
public:
    platform::Ref<platform::input::TouchControlRig> rig;
    platform::Ref<platform::ui::Image> fire, zoom, breath, stick, knob;

    void onLateFrame() override;

    // Builds the drawings under canvas for the rig found in the scene; null
    // when there is no rig.
    static TouchRigHud* build(platform::Engine& engine, platform::GameObject& canvas);

private:
    bool touched_ = false;
};

}  // namespace scenes
