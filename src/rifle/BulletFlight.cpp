/*
 * Flies a bullet and finds its hits by casting rays instead of waiting for collisions. Creation
 * records the firing point and fetches a camera behaviour; the start casts a first ray, looks
 * ahead for hit zones if that ray processed nothing, and sets the body moving; each physics step
 * then casts back over the distance just travelled. The start ray, the step rays and finishFlight
 * share castHitRay, which filters and sorts hits and passes them to process. The collider list,
 * hit count and destroyed flag carry over between rays, so one collider counts once per flight.
 * Removal waits for the end of the frame, which lets the late frame detach the follow camera
 * first.
 */
#include "rifle/BulletFlight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "rifle/BulletCamPreset.h"
#include "rifle/BulletCamera.h"
#include "rifle/Gun.h"
#include "rifle/HitReceiver.h"
#include "rifle/follow.h"

using platform::GameObject;
using platform::physics::Physics;
using platform::physics::RaycastHit;

namespace {
constexpr float kMinRayLength = 2.0f;
constexpr float kEffectLife = 7.0f;
constexpr float kDebugLineLife = 10.0f;

bool listed(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string rayName(float length, const glm::vec3& d) {
    char text[160];
    std::snprintf(text, sizeof text, "laser %g direction (%.1f, %.1f, %.1f)", static_cast<double>(length),
                  static_cast<double>(d.x), static_cast<double>(d.y), static_cast<double>(d.z));
    return text;
}
}  // namespace

// ---- orientation helpers ------------------------------------------------------

glm::quat BulletFlight::lookRotation(const glm::vec3& direction) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is caught along with zero; both give
    // the identity rotation.
    if (!(len > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = direction / len;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Close to vertical, the cross product with world up would shrink to nothing, so a z axis
    // stands in for it. The signs are chosen so that straight up and straight down both give a
    // right vector of +x.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, f.y > 0.0f ? -1.0f : 1.0f);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    // The columns are right, up and forward, so local z maps onto the direction.
    return glm::quat_cast(glm::mat3(r, u, f));
}

void BulletFlight::faceAlong(platform::Transform& t, const glm::vec3& direction) {
    const float len = glm::length(direction);
    if (!(len > 0.0f)) return;
    const glm::vec3 to = direction / len;
    const glm::vec3 from = t.forward();
    if (to == from) return;
    const float c = glm::dot(from, to);
    glm::quat turn;
    // For opposite directions the cross product vanishes and the quaternion below would have no
    // length to normalize, so a half turn about the object's own up is used.
    if (c < -0.99999f) {
        turn = glm::angleAxis(glm::pi<float>(), t.up());
    } else {
        const glm::vec3 axis = glm::cross(from, to);
        // One plus the dot product with the cross product, once normalized, is the half-angle
        // quaternion, with no trigonometry needed. Turning +z to +x gives (1, 0, 1, 0), normalized
        // to about (0.707, 0, 0.707, 0): 90 degrees about y.
        turn = glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
    }
    // The turn is applied in world space on top of the current rotation; normalizing keeps
    // rounding errors from building up over many steps.
    t.setRotation(glm::normalize(turn * t.rotation()));
}

// ---- hooks ----------------------------------------------------------------------

platform::physics::PhysicsBody* BulletFlight::body() const {
    return getComponent<platform::physics::PhysicsBody>();
}

void BulletFlight::onCreate() {
    // Taken at creation, not at start: the first ray begins here, and every later hit is measured
    // from this point.
    initialPosition = transform().position();
    if (BulletCamera* camera = BulletCamera::sceneCamera()) {
        actionPreset = camera->handOut();
        // Shoot runs before onStart, so the initial velocity is still zero when the behaviour sees
        // the bullet.
        if (BulletCamPreset* preset = actionPreset.get()) preset->Shoot(gameObject());
    }
}

void BulletFlight::onStart() {
    initialVelocity = transform().forward() * MuzzleVelocity;
    initialDirection = transform().forward();
    pointShoot = latestPosition = transform().position();
    platform::physics::PhysicsBody* b = body();
    if (b) {
        b->setMass(1.0f);
        b->setDrag(0.0f);
        b->setAngularDrag(0.0f);
    }
    hited = firsthited = destroyed = false;
    // The look-ahead only matters when the start ray processed nothing. With gravity the path is
    // followed in short segments; without it one straight ray is enough.
    if (!RayShoot(true)) {
        if (b && b->useGravity()) {
            PredictionTrajectory();
        } else {
            FirstDetectTarget();
        }
    }
    // Noted together with the lifetime timer, so finishFlight can work out how much of the
    // lifetime is left.
    startedAt_ = platform::Time::time();
    invoke("LifeTime", static_cast<float>(LifeTime), [this] { endAtFrameEnd(); });
    if ((b = body())) {
        b->setVelocity(initialVelocity);
        faceAlong(transform(), initialVelocity);
    }
    // Comes last because finishFlight takes its direction from the velocity set just above and its
    // reach from startedAt_.
    if (finishOnStart_) finishFlight();
}

void BulletFlight::measureTravel() {
    // A bullet that has not moved, or whose distance is NaN, gets 0.2. That is still below the
    // minimum ray length, so RayShoot casts 2 units.
    runningmMagnitude = glm::distance(transform().position(), latestPosition);
    if (!(runningmMagnitude > 0.0f)) runningmMagnitude = 0.2f;
}

// The travel is measured here, at every step, rather than once a frame: a
// frame may run no step or several, and the hit ray must cover exactly the
// travel of the step before.
void BulletFlight::onPhysicsStep() {
    measureTravel();
    // Turned before any ray is cast, since RunningDetectTarget looks along the bullet's forward
    // and RayShoot falls back on it when there is no velocity.
    if (platform::physics::PhysicsBody* b = body()) faceAlong(transform(), b->velocity());
    if (!destroyed) {
        RayShoot(false);
        if (!hited) RunningDetectTarget();
    }
    // Updated last; the next step measures its travel from here.
    latestPosition = transform().position();
}

// Refreshes the value between steps; onPhysicsStep measures again before its own ray.
void BulletFlight::onFrame() { measureTravel(); }

// The follow camera may ride as a child of this bullet; it must leave before
// the removal takes the bullet's children with it.
void BulletFlight::onLateFrame() {
    if (!endsThisFrame_) return;
    Gun* gun = Gun::instance.get();
    platform::render::Camera* fc = gun ? gun->followCam.get() : nullptr;
    if (fc && fc->transform().isChildOf(transform())) fc->transform().setParent(nullptr, true);
}

// A bullet that is not the one the rifle follows (an earlier shot still in
// the air, another bullet of the same shot) leaves the kill-cam of that one
// alone.
void BulletFlight::onDestroy() {
    Gun* gun = Gun::instance.get();
    const GameObject* followed = gun ? gun->bullet.get() : nullptr;
    // With no gun, or no bullet recorded on it, the reset below still runs; without a gun that
    // means the follow flag alone.
    if (followed && followed != &gameObject()) return;
    if (gun) {
        if (platform::render::Camera* fc = gun->followCam.get()) fc->transform().setParent(nullptr, true);
        gun->CamReset();
        gun->tempChk = false;
    }
    follow::followChk = false;
}

void BulletFlight::endAtFrameEnd() {
    // This flag tells onLateFrame to detach the follow camera in the same frame.
    endsThisFrame_ = true;
    engine().destroy(&gameObject());
}

// ---- the hit ray ----------------------------------------------------------------

bool BulletFlight::tagPasses(const GameObject& object) const {
    // The bullet's own tag is refused too, so bullets sharing a tag do not hit each other.
    return !listed(IgnoreTag, object.tag()) && object.tag() != gameObject().tag();
}

// Consecutive rays can overlap because of the minimum length: a travel of 1.5 units is cast as 2,
// so the last 0.5 of the previous ray is covered again. This list keeps a collider in that stretch
// from being hit twice.
bool BulletFlight::hitedCheck(const platform::Ref<platform::physics::Collider>& collider) {
    if (std::find(hittedList.begin(), hittedList.end(), collider) != hittedList.end()) return false;
    hittedList.push_back(collider);
    return true;
}

bool BulletFlight::RayShoot(bool first) {
    float length = FirstRaylength;
    glm::vec3 direction = initialDirection;
    if (!first) {
        length = runningmMagnitude;
        const platform::physics::PhysicsBody* b = body();
        const glm::vec3 v = b ? b->velocity() : glm::vec3(0.0f);
        direction = glm::length(v) > 0.0f ? glm::normalize(v) : transform().forward();
    }
    if (length <= kMinRayLength) length = kMinRayLength;
    // Later rays start behind the bullet and end at it. At 790 units per second and a 0.02 s step
    // the travel is 15.8 units, so the origin lies 15.8 units back.
    const glm::vec3 origin = first ? initialPosition : transform().position() - direction * length;
    if (lineRenderer) drawRay(origin, direction, length);
    return castHitRay(origin, direction, length, first);
}

bool BulletFlight::castHitRay(const glm::vec3& origin, const glm::vec3& direction, float length, bool first) {
    const std::vector<RaycastHit> hits = Physics::raycastAll(origin, direction, length, ignoreWalkThru);
    std::vector<casthit> accepted;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit& hit = hits[i];
        const GameObject* object = hit.object.get();
        if (!hit.collider || !object) continue;
        // The angle is judged from the firing point, not from the ray's origin. Early in the
        // flight a lengthened ray can begin behind the shooter; a hit there has a negative dot
        // product and is dropped.
        const glm::vec3 fromFiringPoint = hit.point - initialPosition;
        const float reach = glm::length(fromFiringPoint);
        // A hit at the firing point itself lies on the firing line.
        if (reach > 0.0f && !(glm::dot(fromFiringPoint / reach, initialDirection) > 0.5f)) continue;
        // hitedCheck stands last because it records the collider: a hit refused by its tag must
        // not enter the list.
        if (!tagPasses(*object) || !hitedCheck(hit.collider)) continue;
        accepted.push_back({static_cast<int>(i), reach, object->name()});
        // Acceptance alone schedules the removal. The processing below still runs with the bullet
        // present.
        endAtFrameEnd();
    }
    // The nearest hits must use up the hit limit first. Hits at equal distance keep the ray's
    // order, and each record's index leads back to the full hit data.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool processed = false;
    for (const casthit& record : accepted) {
        // hitcount belongs to the whole flight, so earlier rays use up the same limit. The
        // destroyed flag does not stop this loop: three accepted hits with a limit of 10 are all
        // processed.
        if (hitcount >= HitCountMax) break;
        process(hits[static_cast<std::size_t>(record.index)], direction, first);
        processed = true;
    }
    if (destroyed) {
        // Reported after the loop, so a behaviour has already received every TargetHited of this
        // ray when it decides how to end the action.
        if (BulletCamPreset* preset = actionPreset.get()) preset->OnBulletDestroy();
        engine().destroy(&gameObject(), 3.0f);
    }
    return processed;
}

void BulletFlight::finishFlight() {
    if (!started()) {
        // The request is kept and carried out at the end of onStart, once direction and velocity
        // exist.
        finishOnStart_ = true;
        setEnabled(true);
        return;
    }
    if (destroyed) return;
    const platform::physics::PhysicsBody* b = body();
    const glm::vec3 v = b ? b->velocity() : glm::vec3(0.0f);
    const glm::vec3 direction = glm::length(v) > 0.0f ? glm::normalize(v) : transform().forward();
    // Lifetime runs in game time, like the timer set at start. After 1 s of a 3 s life at 790
    // units per second the reach is 1580 units; an overrun life counts as 0 and leaves the minimum
    // ray.
    const double lifeLeft = static_cast<double>(LifeTime) - (platform::Time::time() - startedAt_);
    const float reach = MuzzleVelocity * static_cast<float>(std::max(lifeLeft, 0.0));
    // castHitRay schedules removal only for accepted hits, so a ray that processes nothing needs
    // its own call here.
    if (!castHitRay(transform().position(), direction, std::max(reach, kMinRayLength), false))
        endAtFrameEnd();
}

// Handles one hit in a fixed order: push, effect, camera report, hit zone, messages, then the
// count that decides whether the bullet is finished. The flag set first depends on the ray, and a
// hit of the start ray silences camera reports for the rest of the flight.
void BulletFlight::process(const RaycastHit& hit, const glm::vec3& direction, bool first) {
    (first ? firsthited : hited) = true;
    if (platform::physics::PhysicsBody* pushed = hit.body.get()) {
        pushed->addForce(direction * static_cast<float>(HitForce));
    }
    GameObject* object = hit.object.get();
    HitReceiver* receiver = object ? object->getComponent<HitReceiver>() : nullptr;
    if (receiver) {
        if (const GameObject* effect = receiver->ParticleHit.get()) spawnEffect(*effect, hit);
        if (BulletCamPreset* preset = actionPreset.get(); preset && !firsthited) {
            preset->TargetHited(gameObject(), *receiver, hit.point);
        }
        // Moved to the point of impact before OnHit receives the bullet, so the handler finds it
        // there and not at the end of the ray.
        transform().setPosition(hit.point);
        receiver->OnHit(hit, *this);
        // The object is fetched again because OnHit may have removed it; if so, no damage message
        // is sent.
        if ((object = hit.object.get()))
            object->sendMessageUpwards(DamageMethodName, static_cast<float>(Damage));
        gameObject().sendMessageUpwards(DoHitMethodName);
    } else if (const GameObject* effect = ParticleHit.get()) {
        spawnEffect(*effect, hit);
    }
    ++hitcount;
    // An object with a destroyer tag ends the bullet even when DestroyWhenHit is off and the hit
    // limit is not reached.
    const bool destroyer = (object = hit.object.get()) && listed(DestroyerTag, object->tag());
    if (DestroyWhenHit || hitcount >= HitCountMax || destroyer) destroyed = true;
}

void BulletFlight::spawnEffect(const GameObject& effect, const RaycastHit& hit) {
    GameObject* struck = hit.object.get();
    const glm::quat rotation = struck ? struck->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    GameObject* spawned = engine().instantiate(effect, nullptr, &hit.point, &rotation);
    // Turns the effect to face out of the surface, replacing the struck object's rotation it was
    // created with. This happens before any parenting, so a sticky effect is attached already
    // aligned.
    spawned->transform().setRotation(lookRotation(hit.normal));
    if (ParticleSticky && struck) spawned->transform().setParent(&struck->transform(), true);
    engine().destroy(spawned, kEffectLife);
}

void BulletFlight::drawRay(const glm::vec3& origin, const glm::vec3& direction, float length) {
    GameObject* line = engine().instantiate(*lineRenderer.get());
    line->setName(rayName(length, direction));
    if (auto* renderer = line->getComponent<platform::render::LineRenderer>()) {
        renderer->setUseWorldSpace(true);
        renderer->setPoints({origin, origin + direction * length});
    }
    engine().destroy(line, kDebugLineLife);
}

// ---- look-ahead -----------------------------------------------------------------

// Hit zones on the line ahead that pass the tag tests, in the engine's order,
// until report returns false.
void BulletFlight::lookAhead(float length,
                             const std::function<bool(HitReceiver&, const glm::vec3&)>& report) {
    // Casts from the bullet's present place along its forward, so callers must have turned the
    // bullet along its path first.
    for (const RaycastHit& hit : Physics::raycastAll(transform().position(), transform().forward(), length)) {
        GameObject* object = hit.object.get();
        if (!hit.collider || !object || !tagPasses(*object)) continue;
        HitReceiver* receiver = object->getComponent<HitReceiver>();
        if (receiver && !report(*receiver, hit.point)) return;
    }
}

void BulletFlight::FirstDetectTarget() {
    lookAhead(DetectorLength, [this](HitReceiver& receiver, const glm::vec3& point) {
        if (BulletCamPreset* preset = actionPreset.get(); preset && !firsthited) {
            preset->FirstDetected(gameObject(), receiver, point);
        }
        // Continuing reports every hit zone on the line, whereas RunningDetectTarget stops at the
        // first.
        return true;
    });
}

void BulletFlight::RunningDetectTarget() {
    if (targetdetected) return;
    lookAhead(RunningRaylength, [this](HitReceiver& receiver, const glm::vec3& point) {
        if (BulletCamPreset* preset = actionPreset.get(); preset && !firsthited) {
            preset->TargetDetected(gameObject(), receiver, point);
        }
        // Set even when no behaviour was there to be told, so the search is not repeated on later
        // steps.
        targetdetected = true;
        return false;
    });
}

// Without a behaviour nothing can be reported, so the steps are not cast.
void BulletFlight::PredictionTrajectory() {
    if (!actionPreset) return;
    const glm::vec3 g = Physics::gravity();
    const float speed = glm::length(initialVelocity);
    if (!(speed > 0.0f)) return;
    // One unit of path per step at the starting speed. At 790 units per second that is about
    // 0.00127 s, so a DetectorLength of 2000 gives 2000 segments covering roughly 2.5 s of flight.
    const float dt = 1.0f / speed;
    glm::vec3 v = initialVelocity;
    glm::vec3 position = transform().position();
    const int steps = static_cast<int>(DetectorLength);
    for (int i = 0; i < steps; ++i) {
        // Position under constant acceleration, using the speed at the start of the segment; the
        // velocity is therefore advanced only afterwards.
        const glm::vec3 next = position + v * dt + 0.5f * g * dt * dt;
        if (RayPrediction(position, next)) return;
        v += g * dt;
        position = next;
    }
}

bool BulletFlight::RayPrediction(const glm::vec3& from, const glm::vec3& to) {
    // The length of 1 matches the segments of about one unit that PredictionTrajectory passes in.
    for (const RaycastHit& hit : Physics::raycastAll(from, to - from, 1.0f)) {
        GameObject* object = hit.object.get();
        HitReceiver* receiver = object ? object->getComponent<HitReceiver>() : nullptr;
        BulletCamPreset* preset = actionPreset.get();
        if (receiver && preset && !firsthited) {
            preset->FirstDetected(gameObject(), *receiver, hit.point);
            // True means a report was made, which ends the prediction; a segment without a hit
            // zone lets the caller go on to the next.
            return true;
        }
    }
    return false;
}
