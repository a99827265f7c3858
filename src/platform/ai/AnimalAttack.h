#pragma once

#include <glm/glm.hpp>

namespace platform {
class GameObject;
}
namespace platform::anim {
class ClipPlayer;
}
namespace platform::audio {
class AudioSource;
}

namespace platform::ai {

struct AnimalAISettings;

// The attack step of an AI-kit animal: two routines, one for attacking on the
// run and one for attacking standing, called from the animal's per-frame
// update while it is within attack distance of its current target. Each call
// counts the attack timer up by the frame time. Once the timer has reached the
// attack interval and nothing was dealt in the current cycle, the routine
// strikes, in this order:
//  1. the attack sound, when the attack-sound option is on;
//  2. a target carrying the prey tag loses the attack damage off its kit health;
//  3. a target carrying the player tag, when the aggression is kHunter (3),
//     takes the attack damage through its AttackReceiver; the standing
//     routine with animations then logs "Attack Player";
//  4. the cycle is marked dealt.
// A new cycle (timer 0, nothing dealt) starts: for the running routine, on the
// first call that finds the timer past the interval; for the standing routine
// with animations, when the timer reaches the interval plus the length of the
// attack clip it played at its strike; without animations, when the timer
// reaches the interval. The standing routine with animations deals no damage
// (steps 2 and 3) while the run-attack option is on: the running routine
// deals it. So a target loses the attack damage once per cycle.
class AnimalAttack {
public:
    // Who strikes what, for one call.
    struct Context {
        const AnimalAISettings& settings;
        GameObject& target;
        glm::vec3 attacker{0.0f};
        audio::AudioSource* voice = nullptr;
        anim::ClipPlayer* clips = nullptr;
    };

    void running(float dt, const Context& c);
    void standing(float dt, const Context& c);

    float timer() const { return timer_; }
    bool dealt() const { return dealt_; }

private:
    void strike(const Context& c, bool damage, bool logPlayer);
    void newCycle();

    float timer_ = 0.0f;
    bool dealt_ = false;
    float clipLength_ = 0.0f;
};

}  // namespace platform::ai
