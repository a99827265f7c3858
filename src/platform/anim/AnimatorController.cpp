/*
 * Runs a state machine over the ClipPlayer on the same object. The setters only store parameter
 * values; update tests the transitions against them, and enter hands the chosen state to the
 * player, which does the blending. current_ links the two: it names both the controller's state
 * and the player's clip, and while it is empty update does nothing. The entry state fills it on
 * enable, or addState does when states arrive later.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::anim {

using Op = AnimatorController::Condition::Op;

AnimatorController::Condition AnimatorController::Condition::greater(std::string p, float v) {
    return {std::move(p), Op::Greater, v};
}
AnimatorController::Condition AnimatorController::Condition::less(std::string p, float v) {
    return {std::move(p), Op::Less, v};
}
AnimatorController::Condition AnimatorController::Condition::equals(std::string p, float v) {
    return {std::move(p), Op::Equals, v};
}
AnimatorController::Condition AnimatorController::Condition::notEquals(std::string p, float v) {
    return {std::move(p), Op::NotEquals, v};
}
AnimatorController::Condition AnimatorController::Condition::isTrue(std::string p) {
    return {std::move(p), Op::True, 0.0f};
}
AnimatorController::Condition AnimatorController::Condition::isFalse(std::string p) {
    return {std::move(p), Op::False, 0.0f};
}
AnimatorController::Condition AnimatorController::Condition::trigger(std::string p) {
    return {std::move(p), Op::Trigger, 0.0f};
}

void AnimatorController::addFloat(std::string name, float initial) {
    parameters_[std::move(name)] = {Type::Float, initial};
}
// Every type is stored in one float, so integers are exact up to 16777216 in magnitude.
void AnimatorController::addInteger(std::string name, int initial) {
    parameters_[std::move(name)] = {Type::Integer, static_cast<float>(initial)};
}
void AnimatorController::addBool(std::string name, bool initial) {
    parameters_[std::move(name)] = {Type::Bool, initial ? 1.0f : 0.0f};
}
void AnimatorController::addTrigger(std::string name) {
    parameters_[std::move(name)] = {Type::Trigger, 0.0f};
}

void AnimatorController::addState(std::string name, AnimationClip clip, float speed) {
    addState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

void AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    // A null clip becomes an empty one, so the clip of a stored state can be dereferenced without
    // a check.
    if (!clip) clip = std::make_shared<const AnimationClip>();
    if (entry_.empty()) entry_ = name;
    for (State& s : states_) {
        // Replacing a state's clip leaves the player as it is; the next enter notices the
        // different clip pointer and hands it over.
        if (s.name == name) {
            s.clip = std::move(clip);
            s.speed = speed;
            return;
        }
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    // Built after the controller was enabled: enter the entry state now.
    if (current_.empty() && isActiveAndEnabled()) {
        // The entry state may be named before it exists; each addState tries again until it is
        // found.
        if (const State* s = findState(entry_)) enter(*s, 0.0f);
    }
}

AnimatorController::Transition& AnimatorController::addTransition(std::string from, std::string to,
                                                                  float fadeLength,
                                                                  std::vector<Condition> conditions) {
    transitions_.push_back({std::move(from), std::move(to), fadeLength, std::move(conditions), -1.0f});
    return transitions_.back();
}

// Returns null when the name is missing or the type differs. Both cases share reported_, so a name
// logs once even if it is later declared with another type.
const AnimatorController::Parameter* AnimatorController::parameter(std::string_view name, Type type) const {
    auto it = parameters_.find(name);
    if (it != parameters_.end() && it->second.type == type) return &it->second;
    if (!reported_.contains(name)) {
        reported_.emplace(name);
        const char* what = it == parameters_.end() ? "' does not exist" : "' has another type";
        Log::error("AnimatorController on '" + gameObject().name() + "': parameter '" + std::string(name) +
                   what);
    }
    return nullptr;
}

AnimatorController::Parameter* AnimatorController::parameter(std::string_view name, Type type) {
    return const_cast<Parameter*>(std::as_const(*this).parameter(name, type));
}

void AnimatorController::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, Type::Float)) p->value = value;
}
float AnimatorController::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name, Type::Float);
    return p ? p->value : 0.0f;
}
void AnimatorController::setInteger(std::string_view name, int value) {
    if (Parameter* p = parameter(name, Type::Integer)) p->value = static_cast<float>(value);
}
int AnimatorController::getInteger(std::string_view name) const {
    const Parameter* p = parameter(name, Type::Integer);
    return p ? static_cast<int>(p->value) : 0;
}
void AnimatorController::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, Type::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool AnimatorController::getBool(std::string_view name) const {
    const Parameter* p = parameter(name, Type::Bool);
    return p && p->value != 0.0f;
}
void AnimatorController::setTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, Type::Trigger)) p->value = 1.0f;
}
void AnimatorController::resetTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, Type::Trigger)) p->value = 0.0f;
}
bool AnimatorController::isTriggerSet(std::string_view name) const {
    const Parameter* p = parameter(name, Type::Trigger);
    return p && p->value != 0.0f;
}

// Compares the stored float without a type check, so greater and less also work on an integer or a
// bool, which reads 1 or 0.
bool AnimatorController::holds(const Condition& c) const {
    auto it = parameters_.find(c.parameter);
    if (it == parameters_.end()) {
        parameter(c.parameter, Type::Float);  // reports it once
        return false;
    }
    const float v = it->second.value;
    switch (c.op) {
        case Op::Greater:
            return v > c.threshold;
        case Op::Less:
            return v < c.threshold;
        case Op::Equals:
            return std::abs(v - c.threshold) <= 1e-6f;
        case Op::NotEquals:
            return std::abs(v - c.threshold) > 1e-6f;
        case Op::True:
        case Op::Trigger:
            return v != 0.0f;
        case Op::False:
            return v == 0.0f;
    }
    return false;
}

const AnimatorController::State* AnimatorController::findState(std::string_view name) const {
    for (const State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

ClipPlayer* AnimatorController::player() {
    ClipPlayer* p = getComponent<ClipPlayer>();
    if (!p) {
        p = gameObject().addComponent<ClipPlayer>();
        // Otherwise the added player could start its default clip by itself in onStart.
        p->setPlayAutomatically(false);
    }
    return p;
}

double AnimatorController::currentNormalisedTime() const {
    const ClipPlayer* p = getComponent<ClipPlayer>();
    const AnimationState* s = p ? p->state(current_) : nullptr;
    if (!s) return 0.0;
    // The player has rewound the finished clip to 0, so its own time would read as not started and
    // an exit time of 1 could be missed.
    if (!s->enabled() && s->wrapMode() == WrapMode::Once) return 1.0;  // played through and stopped
    return s->normalisedTime();
}

// Order matters: clips are handed over first, since addClip resets a state's speed and playback,
// and the time is reset last, since neither play nor crossFade rewinds a state that is already
// running.
void AnimatorController::enter(const State& state, float fadeLength) {
    ClipPlayer* p = player();
    for (const State& s : states_) {
        const AnimationState* existing = p->state(s.name);
        if (!existing || existing->clipPtr() != s.clip) p->addClip(s.clip, s.name);
    }
    p->setSpeed(state.name, state.speed);
    // With nothing playing, a fade would blend in from the rest pose, so the state starts at full
    // weight instead.
    if (fadeLength > 0.0f && p->isPlaying()) {
        p->crossFade(state.name, fadeLength, PlayMode::StopAll);
    } else {
        p->play(state.name, PlayMode::StopAll);
    }
    p->setNormalisedTime(state.name, 0.0);
    current_ = state.name;
}

void AnimatorController::play(std::string_view name, float fadeLength) {
    if (const State* s = findState(name)) enter(*s, fadeLength);
}

void AnimatorController::update() {
    if (current_.empty()) return;
    for (int pass = 0; pass < 2; ++pass) {
        if (takeTransition(pass == 0)) return;
    }
}

bool AnimatorController::takeTransition(bool fromAnyState) {
    for (const Transition& t : transitions_) {
        // The target check keeps a from-any transition with a lasting condition from restarting
        // its own state every frame. A transition that names one state as both from and to is
        // allowed and restarts the clip.
        const bool fromHere = fromAnyState ? t.from == kAnyState && t.to != current_
                                           : t.from != kAnyState && t.from == current_;
        if (!fromHere) continue;
        // The margin absorbs rounding in time divided by length. A looping clip keeps counting, so
        // an exit time of 0.75 also holds throughout later passes.
        if (t.exitTime >= 0.0f && currentNormalisedTime() + 1e-9 < t.exitTime) continue;
        bool all = true;
        for (const Condition& c : t.conditions) all = all && holds(c);
        if (!all) continue;
        // An unknown target is passed over before triggers are cleared, so they stay set for a
        // later transition.
        const State* target = findState(t.to);
        if (!target) continue;
        for (const Condition& c : t.conditions) {
            if (c.op == Op::Trigger) resetTrigger(c.parameter);
        }
        enter(*target, t.fadeLength);
        return true;
    }
    return false;
}

void AnimatorController::onEnable() {
    engine().systemOrAdd<AnimationSystem>().add(*this);
    // Cleared first, so a missing entry state leaves the controller idle rather than in its state
    // from before the disable.
    current_.clear();
    if (const State* s = findState(entry_)) enter(*s, 0.0f);
}

void AnimatorController::onDisable() {
    if (AnimationSystem* s = engine().system<AnimationSystem>()) s->remove(*this);
    if (ClipPlayer* p = getComponent<ClipPlayer>(); p && !current_.empty()) p->stop(current_);
}

}  // namespace platform::anim
