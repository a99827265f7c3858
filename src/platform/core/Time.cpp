/*
 * Each accessor goes through state(), which picks the current engine's clocks or, with no engine,
 * one shared detached set that keeps what is written to it.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace platform {

Time::State& Time::state() {
    static State detached;
    Engine* e = Engine::currentOrNull();
    return e ? e->timeState() : detached;
}

double Time::time() { return state().time; }
float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return state().realtimeSinceStartup; }
float Time::timeScale() { return state().timeScale; }
// The comparison is false for NaN as well, so that also becomes 0.
void Time::setTimeScale(float scale) { state().timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float seconds) { state().fixedDeltaTime = seconds; }
std::uint64_t Time::frameCount() { return state().frameCount; }

}  // namespace platform
