/*
 * Turns a state's unbounded play time into the position its pose is sampled at, and lets a
 * directly set weight override a running fade.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::anim {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), wrapMode_(clip_->wrapMode()) {}

float AnimationState::sampleTime() const {
    const double n = normalisedTime();
    if (wrapMode_ == WrapMode::Loop) {
        // floor keeps the fraction from going negative when playing backwards: -0.25 gives 0.75.
        const double f = n - std::floor(n);
        return static_cast<float>(f);
    }
    return static_cast<float>(std::clamp(n, 0.0, 1.0));
}

void AnimationState::setWeight(float weight) {
    weight_ = weight;
    fadeRate_ = 0.0f;
    stopWhenFaded_ = false;
}

}  // namespace platform::anim
