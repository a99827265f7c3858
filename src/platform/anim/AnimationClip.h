#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

namespace platform::anim {

class ClipPose;

// What a clip does at the end of a pass.
//   Once: stops and rewinds to the start (the state is no longer playing).
//   Loop: starts the next pass; normalised time keeps counting (1.25 is a
//         quarter into the second pass), the pose sees the fraction.
//   ClampForever: holds the last pose and keeps playing, normalised time 1.
enum class WrapMode { Once, Loop, ClampForever };

// A callback at a point of a clip: fires once per pass, when the state's time
// goes from before `time` (normalised 0..1) to at or after it while playing
// forwards; an event at 1 fires as a Once or ClampForever clip reaches its
// end. It receives the clip player's object and runs inside the engine's
// animate pass, after the frame's pose was applied.
struct AnimationEvent {
    float time = 0.0f;
    std::function<void(GameObject&)> fn;

    // An event that sends a message by name to the player's object
    // (GameObject::sendMessage), as bound in a scene.
    static AnimationEvent message(float time, std::string name);
};

// A clip is code: sample(t, pose) writes the local position / rotation / scale
// of named children of the player's object for the normalised time t in 0..1
// (see ClipPose). Clips are shared, read-only, between the players that use
// them and their template copies; a clip must not keep per-object state, and
// sample only writes to the pose it is given.
class AnimationClip {
public:
    using SampleFn = std::function<void(float t, ClipPose& pose)>;

    AnimationClip() = default;
    AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode, SampleFn sample);

    const std::string& name() const { return name_; }
    // Seconds, at least a microsecond.
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    const SampleFn& sampler() const { return sample_; }
    void sample(float t, ClipPose& pose) const;

    // Events are kept sorted by time; times are clamped to 0..1.
    AnimationClip& addEvent(AnimationEvent event);
    AnimationClip& addEvent(float time, std::function<void(GameObject&)> fn);
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    SampleFn sample_;
    std::vector<AnimationEvent> events_;
};

}  // namespace platform::anim
