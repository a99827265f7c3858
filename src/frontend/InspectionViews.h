#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

class CameraLookSc;

// The armoury's way through the inspection views: the view buttons and the
// mouse wheel. View 0 is the turntable (CameraLookSc::Back), 1 to 5 the
// close-ups of the butt, body, magazine, scope and muzzle; a wheel notch up
// goes to the next view, down to the one before, wrapping.
//
// It also keeps the views on the camera's side of the rifle: the views are
// laid out on the rifle's +x side below this object, which a frame mirrors
// across the rifle's long axis whenever the camera stands on the -x side,
// so that a close-up never has the camera fly through the rifle.
class InspectionViews : public platform::ComponentOf<InspectionViews> {
public:
    static constexpr int kViews = 6;

    platform::Ref<CameraLookSc> look;

    void show(int view);
    int current() const { return view_; }

    void onFrame() override;
    // Leaving the armoury (the turntable goes off) sends the camera home.
    void onDisable() override;

private:
    int view_ = 0;
};
