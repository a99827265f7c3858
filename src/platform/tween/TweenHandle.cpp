/*
 * A handle holds just an id, looked up in the current engine's system on each call. Without a
 * system, or once the tween is over, callbacks are dropped and cancelling does nothing.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenSystem.h"

namespace platform::tween {

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    if (TweenSystem* s = TweenSystem::current()) s->setOnComplete(id_, std::move(fn));
    return *this;
}

bool TweenHandle::running() const {
    const TweenSystem* s = TweenSystem::current();
    return s && s->running(id_);
}

void TweenHandle::cancel() const {
    if (TweenSystem* s = TweenSystem::current()) s->cancel(id_);
}

}  // namespace platform::tween
