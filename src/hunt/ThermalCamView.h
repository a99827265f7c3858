#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::render {
class Camera;
}

// Keeps the camera on its own object at the field of view of NormalCam, so a
// second camera drawing over the first (the organ markers of thermal vision)
// zooms with it.
class ThermalCamView : public platform::ComponentOf<ThermalCamView> {
public:
    platform::Ref<platform::render::Camera> NormalCam;

    void onFrame() override;
};
