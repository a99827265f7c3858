#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
}

// The desktop's thermal key: T presses the thermal button as a click on it
// would, so only while the button is usable and nothing covers it (the
// briefing, pause or outcome panels).
class ThermalKey : public platform::ComponentOf<ThermalKey> {
public:
    platform::Ref<platform::ui::Button> button;

    void onFrame() override;
};
