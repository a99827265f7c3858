#pragma once

#include "platform/core/Component.h"

// Removes its own object when LoadIT is called (by a control or a clip event
// of the scene).
class loadingcustom : public platform::ComponentOf<loadingcustom> {
public:
    void LoadIT();
};
