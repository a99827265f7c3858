#pragma once

#include "platform/core/EngineSystem.h"

// Turns SIGINT and SIGTERM into an ordinary quit, so that a stopped game
// ends its frame, runs its quit hooks and saves what is queued. A second
// signal while the first is being answered ends the process at once.
class StopSignals : public platform::EngineSystem {
public:
    // Installs the handlers (once per process).
    static void install();
    // A signal arrived since install.
    static bool received();

    void beginFrame(platform::Engine& engine) override;
};
