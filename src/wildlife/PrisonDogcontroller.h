#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "wildlife/PlayerFinder.h"

namespace platform {
namespace anim {
class AnimatorController;
}
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
namespace nav {
class NavAgent;
}
namespace physics {
class CapsuleCollider;
}
}  // namespace platform

// An animal that chases the player with its navigation agent while the player
// is within max_followdistance, turns to face the player once within the
// agent's stopping distance (navstopdistance), and attacks whenever its timer
// has grown past punchRate: the bark stops, the state machine's "Attack"
// trigger fires, the attack sound plays, the attack collider (enemycol) comes
// on 0.5 s later and goes off 1.5 s after the attack, when the bark loop
// resumes. The timer keeps its value while the player is out of reach. With
// dead set, the agent is stopped and switched off and nothing else happens;
// collider calls already scheduled still run. The state machine's float
// "speed" follows the agent's speed as a fraction of its top speed.
class PrisonDogcontroller : public platform::ComponentOf<PrisonDogcontroller> {
public:
    platform::ObjectRef Target;
    bool dead = false;
    float navstopdistance = 2.0f;
    float punchRate = 0.0f;
    float max_followdistance = 25.0f;
    platform::Ref<platform::physics::CapsuleCollider> enemycol;
    std::shared_ptr<platform::audio::AudioClip> barksound;
    std::shared_ptr<platform::audio::AudioClip> attacksound;

    float attackTimer() const { return rate; }
    bool inReach() const { return canPunch; }

    void re_oncollider();
    void re_offcollider();

    void onStart() override;
    void onFrame() override;

private:
    void UpdateRotation();

    platform::Ref<platform::anim::AnimatorController> animator;
    platform::Ref<platform::nav::NavAgent> navAgent;
    platform::Ref<platform::audio::AudioSource> audio;
    float distance = 0.0f;
    bool canPunch = false;
    bool punch = false;
    float rate = 0.0f;
    PlayerFinder player_;
};
