#include "app/StopSignals.h"

#include <csignal>

#include "platform/core/Engine.h"

namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void onStopSignal(int signal) {
    gReceived = 1;
    // The next one is not caught: a game that does not stop can still be stopped.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::received() { return gReceived != 0; }

void StopSignals::beginFrame(platform::Engine& engine) {
    if (received()) engine.quit();
}
