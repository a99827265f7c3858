#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipPose.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace platform::anim {

// Which states a play or cross-fade stops (or fades out).
enum class PlayMode { StopSameLayer, StopAll };

// AlwaysAnimate: the pose is written every frame. BasedOnRenderers: while the
// renderer reports the object culled, time, fades and events still advance
// but no pose is written.
enum class CullingType { AlwaysAnimate, BasedOnRenderers };

// Named clips played on an object and its children. Each clip has a state
// (AnimationState); playing states advance by the game step in the engine's
// animate pass (time scale 0 freezes them), then their poses are blended and
// written, then the clip events that were passed fire.
//
// Blending: within a layer, states are averaged by weight (positions and
// scales linearly, rotations by slerp); each layer then covers the layers
// below it by its total weight (at most 1), the rest pose lying beneath
// layer 0. So a lone state fading in starts from the rest pose, and a
// cross-fade whose weights sum to 1 never shows the rest pose. Transforms no
// playing clip writes are left alone; a stopped clip leaves its last pose.
//
// play on a state that is already playing does not rewind it (calling it every
// frame keeps it playing); a stopped state starts from its time, which stop
// and the end of a Once pass rewind to 0 (so setting a time, then playing,
// starts there). A cross-fade
// moves weights linearly: the target to 1, the others it stops to 0 over
// fadeLength seconds, and states that reach 0 stop. play, crossFade and stop
// clear the queue of playQueued.
class ClipPlayer : public ComponentOf<ClipPlayer> {
public:
    static constexpr float kDefaultFade = 0.3f;

    ClipPlayer() = default;
    // Copies clips and states; paths are resolved anew below the copy.
    ClipPlayer(const ClipPlayer& other);

    // Adds (or replaces) the state named name (the clip's name when empty).
    // The first clip added becomes the default clip.
    AnimationState& addClip(AnimationClip clip, std::string name = {});
    AnimationState& addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void removeClip(std::string_view name);
    bool hasClip(std::string_view name) const { return state(name) != nullptr; }
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    const std::vector<AnimationState>& states() const { return states_; }

    // The default clip: what play() plays and what plays automatically at start.
    const std::string& clip() const { return defaultClip_; }
    void setClip(std::string_view name);
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }

    // Return false when there is no such state.
    bool play();
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool crossFade(std::string_view name, float fadeLength = kDefaultFade,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Plays name once the current clip ends: when every playing state has
    // ended (Once), completed a pass (Loop) or reached its end (ClampForever);
    // at once when nothing plays. Queued names play one after the other.
    bool playQueued(std::string_view name);
    // Stops and rewinds.
    void stop(std::string_view name);
    void stop();
    // A state is playing from play / cross-fade until it stops (also while fading out).
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Per-state values; unknown names read 0 and ignore writes.
    float speed(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);
    double normalisedTime(std::string_view name) const;
    void setNormalisedTime(std::string_view name, double t);
    float weight(std::string_view name) const;
    void setWeight(std::string_view name, float weight);

    CullingType cullingType() const { return culling_; }
    void setCullingType(CullingType type) { culling_ = type; }
    // Set by the renderer when none of the object's renderers is seen.
    void setCulled(bool culled) { culled_ = culled; }

    // Advances by dt seconds of game time and writes the pose (the animation
    // system calls it every frame; tests may too).
    void advance(float dt);
    // Writes the pose of the current times without advancing.
    void sample();

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    friend class ClipPose;

    struct Channel {
        std::string path;
        ObjectRef target;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        // Blend accumulators of one pose write.
        float layerWeight[3] = {0, 0, 0};
        glm::vec4 layerValue[3]{};
        bool written[3] = {false, false, false};
        glm::vec4 result[3]{};
    };
    // Resolved paths belong to one object: a copy starts empty. The scratch
    // buffers of a pose write are kept to spare allocations every frame.
    struct Channels {
        Channels() = default;
        Channels(const Channels&) {}
        Channels& operator=(const Channels&) = delete;
        std::vector<Channel> list;
        std::size_t hint = 0;
        std::vector<const AnimationState*> active;
        std::vector<ClipPose::Sample> samples;
        std::vector<std::size_t> touched;
        std::vector<std::size_t> written;
    };
    struct PendingEvent {
        std::shared_ptr<const AnimationClip> clip;
        std::size_t index;
    };

    std::size_t channel(std::string_view path);
    void startState(AnimationState& s, PlayMode mode, bool clearQueue);
    void stopState(AnimationState& s);
    void collectEvents(const AnimationState& s, double from, double to, bool inclusiveEnd,
                       std::vector<PendingEvent>& out) const;
    void writePose();
    void foldLayer(std::vector<std::size_t>& touched);

    std::vector<AnimationState> states_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    std::vector<std::string> queue_;
    CullingType culling_ = CullingType::AlwaysAnimate;
    bool culled_ = false;
    Channels channels_;
};

}  // namespace platform::anim
