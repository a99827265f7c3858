#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FirstPersonLook;
class GunHanddle;

// Player input from the touch-control rig's virtual axes, buttons and keys,
// read every frame: look and movement to the look controller, the fire,
// zoom, reload, switch and aim-offset controls to the weapon handler.
class RigInput : public platform::ComponentOf<RigInput> {
public:
    platform::Ref<GunHanddle> handler;
    platform::Ref<FirstPersonLook> look;

    // Missing references: the handler of the scene, the look controller of
    // this object's rig.
    void onStart() override;
    void onFrame() override;
};
