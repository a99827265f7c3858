#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

// The launch scene's splash: its privacy panel starts hidden and 2.0 s of game
// time after the start the scene at build index 1 (the main menu) replaces
// the launch scene. Accepting from the privacy panel hides it and starts the
// wait again; whichever wait ends first loads the menu.
class splashscreencontrol : public platform::ComponentOf<splashscreencontrol> {
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr int kMenuScene = 1;

    platform::ObjectRef privacypolicy;
    std::string privacyurl;

    void onStart() override;
    void acceptpolicy();
    // Opens privacyurl in the browser (an empty or unfit address is refused).
    void openpolicy();

private:
    platform::Routine loadnextlevel();
};
