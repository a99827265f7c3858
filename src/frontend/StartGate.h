#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
}

// Keeps the armoury's Start button usable exactly while a level has been
// picked (a level button calls levelPicked) and an owned rifle is on show
// (the ownedMark object, the armoury's select control, is showing). Checked
// every frame while the armoury is up; the selection panel makes Start
// unusable whenever it hides.
class StartGate : public platform::ComponentOf<StartGate> {
public:
    platform::Ref<platform::ui::Button> startButton;
    platform::ObjectRef ownedMark;

    void levelPicked() { levelPicked_ = true; }
    bool ready() const;

    void onFrame() override;

private:
    bool levelPicked_ = false;
};
