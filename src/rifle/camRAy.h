#pragma once

#include "platform/Ref.h"
#include "rifle/BulletCamPreset.h"

namespace platform::ui {
class Image;
class Text;
}

// The aim ray, on the main camera: pure green on the aim marker while the
// line of sight rests on a hit zone (the next shot becomes a follow shot),
// pure red on anything else; the sky leaves the marker as it was.
class camRAy : public platform::ComponentOf<camRAy, BulletCamPreset> {
public:
    static constexpr int ignoreWalkThru = -738197525;

    platform::Ref<platform::ui::Image> simpleAim;
    platform::Ref<platform::ui::Text> showDistance;
    platform::Ref<platform::ui::Text> BodyDetectiontext;

    void onStart() override {}
    void onFrame() override;
};
