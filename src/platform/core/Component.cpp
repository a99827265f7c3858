/*
 * Forwards a component's calls to its owner and the engine, which keeps the delayed calls and
 * routines under the component's key.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace platform {

// Needs an owner, as do the delayed-call and routine functions below, so a component's constructor
// is too early for them.
Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
ObjectRef Component::objectRef() const { return owner_->ref(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With no owner yet, only the flag is recorded; the engine reads it when it refreshes the
    // component.
    if (owner_) owner_->engine().refresh(*this);
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> fn) {
    owner_->engine().addDelayedCall(*this, std::move(name), delaySeconds, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    owner_->engine().cancelDelayedCalls(*this, name, false);
}
// The last argument makes the engine ignore the name.
void Component::cancelInvoke() { owner_->engine().cancelDelayedCalls(*this, {}, true); }
bool Component::isInvoking(std::string_view name) const {
    return owner_->engine().hasDelayedCall(*this, name);
}

RoutineId Component::startRoutine(Routine routine, std::string name) {
    return owner_->engine().addRoutine(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(RoutineId id) { owner_->engine().stopRoutine(id); }
void Component::stopRoutine(std::string_view name) { owner_->engine().stopRoutinesNamed(*this, name); }
void Component::stopAllRoutines() { owner_->engine().stopRoutinesOfComponent(*this); }

}  // namespace platform
