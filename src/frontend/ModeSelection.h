#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// The snow-level choice of the selection screens: always available. Each time
// it shows, the jungle flag is set and its toggle made usable.
class ModeSelection : public platform::ComponentOf<ModeSelection> {
public:
    platform::ObjectRef snowLevel;  // carries the toggle

    void onEnable() override;
};
