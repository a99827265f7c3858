/*
 * Builds clips: a length kept positive, a sampling function and a list of events that addEvent
 * keeps in time order. The overload taking a bare function wraps it and goes through the same
 * clamp and insert.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"

namespace platform::anim {
namespace {
constexpr float kMinLength = 1e-6f;
}  // namespace

AnimationEvent AnimationEvent::message(float time, std::string name) {
    return {time, [name = std::move(name)](GameObject& object) { object.sendMessage(name); }};
}

AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode, SampleFn sample)
    : name_(std::move(name)),
      length_(std::max(kMinLength, lengthSeconds)),
      wrapMode_(wrapMode),
      sample_(std::move(sample)) {}

void AnimationClip::sample(float t, ClipPose& pose) const {
    if (sample_) sample_(t, pose);
}

AnimationClip& AnimationClip::addEvent(AnimationEvent event) {
    event.time = std::clamp(event.time, 0.0f, 1.0f);
    // upper_bound puts a new event after those of equal time, so two events at 0.5 keep the order
    // they were added in.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::function<void(GameObject&)> fn) {
    return addEvent(AnimationEvent{time, std::move(fn)});
}

}  // namespace platform::anim
