/*
 * Times and delivers the repeated strikes of a kit animal. Each call of a routine adds the frame
 * time to one timer, strikes once the interval is reached and later opens a new cycle. Both
 * routines share the timer and the dealt flag, so switching between running and standing continues
 * the same cycle.
 */
#include "platform/ai/AnimalAttack.h"

#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalAISettings.h"
#include "platform/ai/AttackReceiver.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace platform::ai {

void AnimalAttack::newCycle() {
    timer_ = 0.0f;
    dealt_ = false;
}

void AnimalAttack::running(float dt, const Context& c) {
    timer_ += dt;
    if (timer_ >= c.settings.attackInterval && !dealt_) strike(c, true, false);
    // A call landing exactly on the interval strikes above but leaves the reset to a later call.
    if (timer_ > c.settings.attackInterval) newCycle();
}

void AnimalAttack::standing(float dt, const Context& c) {
    const AnimalAISettings& s = c.settings;
    timer_ += dt;
    if (!s.useAnimations) {
        if (timer_ >= s.attackInterval && !dealt_) strike(c, true, false);
        if (timer_ >= s.attackInterval) newCycle();
        return;
    }
    if (timer_ >= s.attackInterval && !dealt_) {
        clipLength_ = 0.0f;
        if (anim::ClipPlayer* clips = c.clips; clips && !s.attackClips.empty()) {
            const std::string& name = s.attackClips[static_cast<std::size_t>(
                Random::range(0, static_cast<int>(s.attackClips.size())))];
            if (const anim::AnimationState* clip = clips->state(name)) {
                clipLength_ = clip->length();
                clips->crossFade(name, 0.1f);
            }
        }
        strike(c, !s.runAttack, true);
    }
    // With an interval of 1.5 and a clip of 0.8, the strike falls at 1.5 and the cycle ends at
    // 2.3. When no clip was found the length is 0, so the striking call also ends the cycle.
    if (timer_ >= s.attackInterval + clipLength_) newCycle();
}

void AnimalAttack::strike(const Context& c, bool damage, bool logPlayer) {
    const AnimalAISettings& s = c.settings;
    if (s.attackSound && s.attackAudio && c.voice) c.voice->playOneShot(s.attackAudio);
    if (damage) {
        if (!s.preyTag.empty() && c.target.compareTag(s.preyTag)) {
            if (AnimalAI* prey = c.target.getComponent<AnimalAI>())
                prey->takeDamage(s.attackDamage, c.attacker);
        }
        if (!s.playerTag.empty() && c.target.compareTag(s.playerTag) && s.aggression == kHunter) {
            if (AttackReceiver* player = c.target.getComponent<AttackReceiver>())
                player->receiveAttack(s.attackDamage);
            if (logPlayer) Log::info("Attack Player");
        }
    }
    // Set even when no tag matched or damage was off; otherwise the sound would repeat on every
    // call until the reset.
    dealt_ = true;
}

}  // namespace platform::ai
