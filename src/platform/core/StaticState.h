#pragma once

#include <functional>

namespace platform {

// Process-wide values of the game (class-level statics) survive scene loads.
// Each module that owns some registers a reset here, beside the definitions
// of its statics, so that a test can start from the initial values:
//   static const platform::StaticState::Registration reg(&GlobalScripts::resetStatics);
class StaticState {
public:
    using ResetFn = void (*)();

    struct Registration {
        explicit Registration(ResetFn fn) { StaticState::add(fn); }
    };

    static void add(ResetFn fn);
    // Runs every registered reset, in registration order.
    static void resetAll();
};

}  // namespace platform
