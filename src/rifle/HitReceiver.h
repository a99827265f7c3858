#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace platform::audio {
class AudioClip;
}
namespace platform::physics {
struct RaycastHit;
}
class BulletFlight;

// Base of the hit zones: a collider of an animal's body part that a bullet
// reports its hits to. The base leaves a decay effect where it was hit.
class HitReceiver : public platform::ComponentOf<HitReceiver> {
public:
    // Spawned by the bullet at the hit point in place of its own effect.
    platform::ObjectRef ParticleHit;
    // The animal; the top object of the zone's hierarchy unless set.
    platform::ObjectRef RootObject;
    platform::ObjectRef DecayFX;
    float DecayDuration = 10.0f;
    std::vector<std::shared_ptr<platform::audio::AudioClip>> Sounds;

    // Called by the bullet for each hit it processes on this zone, after the
    // bullet has moved to the hit point; hit and bullet are valid for the call.
    virtual void OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet);
    // A temporary "SoundHit" object at point plays one of Sounds; gone after 3 s.
    void AddAudio(glm::vec3 point);

    void onCreate() override;
};
