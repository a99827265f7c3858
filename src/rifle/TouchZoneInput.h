#pragma once

#include <map>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/TouchControlRig.h"

class FirstPersonLook;
class GunHanddle;

// Player input from plain screen areas: a finger belongs to the zone it went
// down in until it lifts. Dragging in the aim zone looks (x and -y of the
// drag in pixels, times touchSensitivity), the move zone moves by the
// finger's offset from its centre (full at the zone's edge), a finger held on
// the shoot zone fires every frame (the fire rate limits the shots), and
// lifting a finger from the zoom zone steps the zoom.
class TouchZoneInput : public platform::ComponentOf<TouchZoneInput> {
public:
    platform::Ref<GunHanddle> handler;
    platform::Ref<FirstPersonLook> look;
    platform::input::NormalisedRect aimZone{0.35f, 0.0f, 0.65f, 1.0f};
    platform::input::NormalisedRect moveZone{0.0f, 0.5f, 0.3f, 0.5f};
    platform::input::NormalisedRect shootZone{0.84f, 0.58f, 0.13f, 0.23f};
    platform::input::NormalisedRect zoomZone{0.84f, 0.30f, 0.13f, 0.2f};
    float touchSensitivity = 0.1f;
    // The frame rate these controls want. The engine has no frame-rate cap
    // to set (headless steps are fixed, windowed frames follow the display),
    // so it is kept for the scene and not applied.
    int targetFrameRate = 1000;

    void onStart() override;
    void onFrame() override;

private:
    enum class Zone { Aim, Move, Shoot, Zoom, None };
    std::map<int, Zone> fingers_;
};
