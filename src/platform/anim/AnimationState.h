#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace platform::anim {

// One clip inside a ClipPlayer: its playing flag, time, speed, weight and
// layer. A pointer to a state is valid until clips are added or removed; do
// not keep it across frames (keep the name).
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<const AnimationClip>& clipPtr() const { return clip_; }
    float length() const { return clip_->length(); }

    bool enabled() const { return enabled_; }
    // Seconds since the start of the first pass (Loop keeps counting).
    double time() const { return time_; }
    void setTime(double seconds) { time_ = seconds; }
    double normalisedTime() const { return time_ / clip_->length(); }
    void setNormalisedTime(double t) { time_ = t * clip_->length(); }
    // The normalised time the pose is sampled at, 0..1.
    float sampleTime() const;
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float weight() const { return weight_; }
    // Sets the weight at once and cancels a fade on this state.
    void setWeight(float weight);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

private:
    friend class ClipPlayer;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    WrapMode wrapMode_;
    bool enabled_ = false;
    double time_ = 0.0;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when not fading
    bool stopWhenFaded_ = false;
    int layer_ = 0;
};

}  // namespace platform::anim
