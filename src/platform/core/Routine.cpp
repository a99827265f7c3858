/*
 * Notes in the promise when a suspended routine is due, as an absolute time on the clock of its
 * wait kind: wait(1.5) at game time 10 gives 11.5.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace platform {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = kind;
    const Time::State& t = Time::state();
    switch (kind) {
        case Routine::WaitKind::GameTime:
            p.resumeAt = t.time + seconds;
            break;
        case Routine::WaitKind::RealTime:
            p.resumeAt = t.realtimeSinceStartup + seconds;
            break;
        default:
            p.resumeAt = 0.0;
            break;
    }
}

}  // namespace platform
