/*
 * Running tweens are kept in one vector in start order and advanced once per animate pass. start()
 * ends a competing tween on the same object, captures the start pose and appends the new one.
 * Ending a tween merely clears its live flag; entries are erased at the end of animate(), so
 * indices stay valid while completion callbacks start or cancel tweens. Lookups therefore skip
 * entries that are no longer live.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform::tween {
namespace {

// Tolerance on the elapsed time, so that a duration made of whole frame
// steps ends in the frame that completes it despite rounding.
constexpr double kEndSlack = 1e-6;

// The rotation whose forward (+Z) axis points along dir, up kept near worldUp.
glm::quat facing(const glm::vec3& dir, const glm::vec3& worldUp, const glm::quat& fallback) {
    // Normalizing a direction of almost no length would divide by nearly zero, so the caller's
    // rotation is used instead.
    if (glm::dot(dir, dir) < 1e-12f) return fallback;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp leaves no sideways axis, so +Z stands in as up; if the
    // direction lies along Z as well, the X axis is used directly.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    // The columns are right, up and forward. For forward +Z and up +Y, right comes out as +X and
    // the result is the identity.
    return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

}  // namespace

TweenSystem* TweenSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<TweenSystem>() : nullptr;
}

TweenHandle TweenSystem::start(const Request& request) {
    GameObject* object = request.object.get();
    // The empty handle has id 0, which no tween receives because numbering starts at 1.
    if (!object) return {};
    for (Running& t : tweens_) {
        // Rotate and LookAt both count as turns, so either replaces the other, while a move is
        // left alone. The old entry is only marked, since this may run inside animate() from a
        // callback.
        if (t.live && t.request.object == request.object && turns(t.request.kind) == turns(request.kind))
            t.live = false;
    }
    Running r;
    r.id = nextId_++;
    r.request = request;
    Transform& tf = object->transform();
    r.startPosition = request.local ? tf.localPosition() : tf.position();
    // Start and end are in the same space, local or world, so a relative delta can simply be
    // added.
    r.endPosition = request.relative ? r.startPosition + request.position : request.position;
    r.startRotation = request.local ? tf.localRotation() : tf.rotation();
    tweens_.push_back(std::move(r));
    return TweenHandle(tweens_.back().id);
}

TweenSystem::Running* TweenSystem::find(TweenId id) {
    for (Running& t : tweens_) {
        if (t.id == id && t.live) return &t;
    }
    return nullptr;
}

const TweenSystem::Running* TweenSystem::find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->find(id);
}

bool TweenSystem::cancel(TweenId id) {
    Running* t = find(id);
    if (!t) return false;
    t->live = false;
    return true;
}

int TweenSystem::cancel(ObjectHandle object) {
    int n = 0;
    for (Running& t : tweens_) {
        if (t.live && t.request.object.handle() == object) {
            t.live = false;
            ++n;
        }
    }
    return n;
}

bool TweenSystem::running(TweenId id) const { return find(id) != nullptr; }

bool TweenSystem::tweening(ObjectHandle object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Running& t) { return t.live && t.request.object.handle() == object; });
}

void TweenSystem::setOnComplete(TweenId id, std::function<void()> fn) {
    if (Running* t = find(id)) t->onComplete = std::move(fn);
}

// The size of tweens_ would be too high, as ended entries stay until the next animate pass.
std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Running& t) { return t.live; }));
}

bool TweenSystem::step(Running& t, float dt) {
    GameObject* object = t.request.object.get();
    // An object already marked for removal is treated as gone, and returning false keeps the
    // callback from running.
    if (!object || object->removalPending()) {
        t.live = false;
        return false;
    }
    t.elapsed += dt;
    const double duration = t.request.seconds;
    // Three steps of 0.1f add up to about 7e-9 less than 0.3f; the slack still ends that tween on
    // its third step. The test for zero or less also keeps the division below from dividing by
    // zero.
    const bool done = duration <= 0.0 || t.elapsed + kEndSlack >= duration;
    const float k = done ? 1.0f : ease(t.request.easing, static_cast<float>(t.elapsed / duration));
    Transform& tf = object->transform();
    switch (t.request.kind) {
        case Kind::Move: {
            // The last step writes the stored end itself, so interpolation rounding cannot leave
            // the object slightly off target.
            const glm::vec3 p =
                done ? t.endPosition : t.startPosition + (t.endPosition - t.startPosition) * k;
            if (t.request.local) {
                tf.setLocalPosition(p);
            } else {
                tf.setPosition(p);
            }
            break;
        }
        case Kind::Rotate: {
            const glm::quat q =
                done ? t.request.rotation : glm::slerp(t.startRotation, t.request.rotation, k);
            if (t.request.local) {
                tf.setLocalRotation(q);
            } else {
                tf.setRotation(q);
            }
            break;
        }
        case Kind::LookAt: {
            // The goal follows the object's present position, while the interpolation still begins
            // at the rotation captured at the start. An object sitting on the point turns back to
            // that rotation.
            const glm::quat goal =
                facing(t.request.position - tf.position(), t.request.worldUp, t.startRotation);
            tf.setRotation(done ? goal : glm::slerp(t.startRotation, goal, k));
            break;
        }
    }
    return done;
}

void TweenSystem::animate(Engine&, float gameStep) {
    // Time scale 0: nothing moves, and nothing is written over what others set.
    if (gameStep > 0.0f) {
        const std::size_t n = tweens_.size();  // tweens started below wait for the next frame
        for (std::size_t i = 0; i < n; ++i) {
            // A callback earlier in this pass may have cancelled or replaced this tween.
            if (!tweens_[i].live) continue;
            if (!step(tweens_[i], gameStep)) continue;
            // Cleared before the callback, which thus already sees this tween as not running.
            tweens_[i].live = false;
            // Moved to a local because a callback that starts a tween can reallocate tweens_,
            // which would destroy the function while it runs.
            std::function<void()> done = std::move(tweens_[i].onComplete);
            if (done) done();  // may start tweens: tweens_ may grow, index again
        }
    } else {
        for (Running& t : tweens_) {
            // Even while time stands still, tweens of removed objects are dropped, without their
            // callbacks.
            if (t.live && !t.request.object.alive()) t.live = false;
        }
    }
    std::erase_if(tweens_, [](const Running& t) { return !t.live; });
}

}  // namespace platform::tween
