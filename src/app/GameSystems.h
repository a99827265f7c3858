#pragma once

#include "platform/window/Presentation.h"

namespace platform {
class Engine;
}

// The backends every scene of the game relies on, installed in the order
// their frame hooks must run: the window pumps input first, the UI hit-tests
// what input read, physics, navigation, clips and tweens move things, sound
// follows, the ads' screen counts down its creatives, and the renderer
// (installed with the window) draws last.
class GameSystems {
public:
    // False when the presentation could not be installed (see its log line).
    static bool install(platform::Engine& engine, const platform::window::PresentationOptions& presentation);
};
