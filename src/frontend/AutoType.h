#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Text;
}

// A label that types message1 out letter by letter each time its object
// becomes active: empty at first, the first letter StartTime seconds later,
// each further one a frame plus letterPause seconds after the one before.
class AutoType : public platform::ComponentOf<AutoType> {
public:
    float letterPause = 0.2f;
    float StartTime = 0.5f;
    platform::Ref<platform::ui::Text> guiText;
    std::string message1;
    std::string message;

    void onEnable() override;

private:
    platform::Routine TypeText();
};
