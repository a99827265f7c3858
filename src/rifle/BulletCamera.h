#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class BulletCamPreset;

// The scene's bullet camera: keeps a list of bullet-camera behaviours and
// hands one to each new bullet. Its camera work (following, framing, its own
// slow-motion easing) is driven by the settings the behaviours write.
class BulletCamera : public platform::ComponentOf<BulletCamera> {
public:
    std::vector<platform::Ref<BulletCamPreset>> presets;
    int presetIndex = 0;
    bool randomPreset = false;

    // A random behaviour when randomPreset is on or presetIndex is out of
    // range, otherwise the indexed one; empty when the list is empty.
    platform::Ref<BulletCamPreset> handOut() const;

    // The first bullet camera active in the scene, or null.
    static BulletCamera* sceneCamera();
};
