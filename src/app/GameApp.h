#pragma once

#include "app/CommandLine.h"

// Runs the game as the command line asks: opens the saved progress, sets up
// the engine with its backends, registers the scenes, loads the first one and
// drives the frame loop. Returns the process exit code.
class GameApp {
public:
    static int run(const CommandLine& options);
};
