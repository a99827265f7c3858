/*
 * Calls on scene objects are turned into requests for the TweenSystem of the object's engine. Each
 * starting call fills the fields shared by all kinds through request(), adds its own target, and
 * passes through start(), which adds the system if it is not there yet. Cancelling by object and
 * querying merely look the system up, so they never create one.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace platform::tween {
namespace {

TweenSystem::Request request(TweenSystem::Kind kind, float seconds, Easing easing, bool local) {
    TweenSystem::Request s;
    s.kind = kind;
    s.seconds = seconds;
    s.easing = easing;
    s.local = local;
    return s;
}

TweenHandle start(GameObject& object, TweenSystem::Request s) {
    s.object = object.ref();
    return object.engine().systemOrAdd<TweenSystem>().start(s);
}

}  // namespace

TweenHandle Tween::moveTo(GameObject& object, const glm::vec3& target, float seconds, Easing easing,
                          bool local) {
    TweenSystem::Request s = request(TweenSystem::Kind::Move, seconds, easing, local);
    s.position = target;
    return start(object, s);
}

TweenHandle Tween::moveBy(GameObject& object, const glm::vec3& delta, float seconds, Easing easing,
                          bool local) {
    TweenSystem::Request s = request(TweenSystem::Kind::Move, seconds, easing, local);
    s.position = delta;
    // The position field holds a delta here; the system adds it to the object's position when the
    // tween is started.
    s.relative = true;
    return start(object, s);
}

TweenHandle Tween::rotateTo(GameObject& object, const glm::quat& target, float seconds, Easing easing,
                            bool local) {
    TweenSystem::Request s = request(TweenSystem::Kind::Rotate, seconds, easing, local);
    // Interpolation expects unit quaternions, and the last step writes this rotation to the object
    // as it stands.
    s.rotation = glm::normalize(target);
    return start(object, s);
}

TweenHandle Tween::rotateTo(GameObject& object, const glm::vec3& eulerDegrees, float seconds, Easing easing,
                            bool local) {
    return rotateTo(object, Transform::euler(eulerDegrees), seconds, easing, local);
}

TweenHandle Tween::lookAt(GameObject& object, const glm::vec3& point, float seconds, Easing easing,
                          const glm::vec3& worldUp) {
    // Never local, because the facing is worked out from world positions.
    TweenSystem::Request s = request(TweenSystem::Kind::LookAt, seconds, easing, false);
    s.position = point;
    s.worldUp = worldUp;
    return start(object, s);
}

bool Tween::cancel(TweenId id) {
    // An id carries no engine, so it is looked up in the current engine's system, whereas the
    // overload below uses the object's own engine.
    TweenSystem* s = TweenSystem::current();
    return s && s->cancel(id);
}

int Tween::cancel(GameObject& object) {
    TweenSystem* s = object.engine().system<TweenSystem>();
    return s ? s->cancel(object.handle()) : 0;
}

bool Tween::isTweening(const GameObject& object) {
    const TweenSystem* s = object.engine().system<TweenSystem>();
    return s && s->tweening(object.handle());
}

}  // namespace platform::tween
