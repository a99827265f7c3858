#pragma once

#include "platform/core/EngineSystem.h"

namespace platform::window {

// Headless stand-in for the window: no events, nothing to show. The Screen
// keeps whatever size it was given (1280x720 by default).
class NullWindow : public EngineSystem {};

}  // namespace platform::window
