#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// The privacy notice, shown until the player accepts it once: acceptance is
// stored as 1 under "PrivacyPolicy" and from then on the notice is hidden in
// every frame, on this and every later launch. When the notice is up at the
// start, its exit control appears 6 s later.
class loadingscript : public platform::ComponentOf<loadingscript> {
public:
    static constexpr float kExitDelay = 6.0f;

    platform::ObjectRef Privacy;
    platform::ObjectRef Exitbutton;

    void onStart() override;
    void onFrame() override;
    // Accept: the first acceptance stores 1 and hides the notice; later ones do nothing.
    void WaitforLoad();
    void Exitbutton1();
};
