#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "rifle/BulletCamPreset.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

// The aim ray, on the main camera: pure green on the aim marker while the
// line of sight rests on a hit zone (the next shot becomes a follow shot),
// pure red on anything else; the sky leaves the marker as it was. On a zone
// the marker's state machine runs (it pulses), the zone label reads "HEAD"
// for a zone tagged "Head" and "BODY" for every other, and the distance
// label gives the metres to the zone's own position (not to the point under
// the crosshair), rounded, followed by "M"; off a zone both labels hide.
// It rests while a camera on its object is off (the kill-cam has the view).
class camRAy : public platform::ComponentOf<camRAy, BulletCamPreset> {
public:
    static constexpr int ignoreWalkThru = -738197525;

    platform::Ref<platform::ui::Image> simpleAim;
    platform::Ref<platform::ui::Text> showDistance;
    platform::Ref<platform::ui::Text> BodyDetectiontext;

    void onStart() override {}
    void onFrame() override;
    // A shot fired later in the frame hands the view to the kill-cam: its
    // first picture shows no labels either.
    void onLateFrame() override;

    // "154M" for 153.6: whole metres, halves away from zero.
    static std::string distanceText(float distance);

private:
    // True while the kill-cam has the view; the labels are hidden then.
    bool resting();
    void hideLabels();
};
