#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}
namespace platform::physics {
class Collider;
class PhysicsBody;
struct RaycastHit;
}  // namespace platform::physics
class BulletCamPreset;
class HitReceiver;

// One accepted ray hit of a bullet's hit ray.
struct casthit {
    int index = 0;          // in the ray's hit list
    float distance = 0.0f;  // from initialPosition to the hit point
    std::string name;       // the collider's object
};

// The flight of a bullet and the dispatch of its hits; disabled in the
// template, switched on by the rifle (normal shot) or the kill-cam.
//
// Each physics step, before the world moves the body, the bullet casts an
// all-hits ray over the travel since the previous step (never shorter than
// 2 units) ending at the bullet. Accepted hits (within 60 degrees of the
// firing line, tags not ignored, each collider once) are processed nearest
// first up to HitCountMax: push, effect, hit zone, messages by name. The
// first accepted hit ends the bullet at the end of that frame.
class BulletFlight : public platform::ComponentOf<BulletFlight> {
public:
    static constexpr int ignoreWalkThru = -738197525;

    platform::ObjectRef ParticleHit;
    bool ParticleSticky = false;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790.0f;
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40.0f;
    float FirstRaylength = 20.0f;
    float DetectorLength = 2000.0f;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    platform::ObjectRef lineRenderer;
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    platform::Ref<BulletCamPreset> actionPreset;
    glm::vec3 pointShoot{0.0f};
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialVelocity{0.0f};
    glm::vec3 initialDirection{0.0f, 0.0f, 1.0f};
    std::vector<platform::Ref<platform::physics::Collider>> hittedList;
    float runningmMagnitude = 0.0f;
    glm::vec3 latestPosition{0.0f};
    int hitcount = 0;
    bool targetdetected = false;

    // The hit ray; returns whether a hit was processed.
    bool RayShoot(bool first);
    // The rest of the flight at once (the player skipped the kill-cam): one
    // hit ray from the bullet along its flight over the reach its lifetime
    // has left, processed as in flight, so what the bullet would meet on its
    // line is hit and counts; with nothing on the line the bullet ends. A
    // bullet whose flight has not started yet is switched on and does this
    // at its start.
    void finishFlight();
    void FirstDetectTarget();
    void RunningDetectTarget();
    void PredictionTrajectory();
    bool RayPrediction(const glm::vec3& from, const glm::vec3& to);
    // True (and remembered) for a collider not hit before.
    bool hitedCheck(const platform::Ref<platform::physics::Collider>& collider);

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onLateFrame() override;
    void onDestroy() override;

    // Turns t so that its forward runs along direction by the shortest arc;
    // a direction already equal to the forward leaves t exactly as it is.
    static void faceAlong(platform::Transform& t, const glm::vec3& direction);
    // The rotation whose forward is direction, up kept near world up.
    static glm::quat lookRotation(const glm::vec3& direction);

private:
    bool castHitRay(const glm::vec3& origin, const glm::vec3& direction, float length, bool first);
    bool tagPasses(const platform::GameObject& object) const;
    platform::physics::PhysicsBody* body() const;
    void process(const platform::physics::RaycastHit& hit, const glm::vec3& direction, bool first);
    void spawnEffect(const platform::GameObject& effect, const platform::physics::RaycastHit& hit);
    void drawRay(const glm::vec3& origin, const glm::vec3& direction, float length);
    void lookAhead(float length, const std::function<bool(HitReceiver&, const glm::vec3&)>& report);
    void endAtFrameEnd();
    void measureTravel();

    bool endsThisFrame_ = false;
    bool finishOnStart_ = false;
    double startedAt_ = 0.0;
};
