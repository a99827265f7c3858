/*
 * Plays and blends the clips of one object. The play, fade and stop functions only change the
 * states' flags, times and weights; advance then moves time, steps the fades, writes the pose,
 * starts a queued clip and runs the collected events last. writePose samples the enabled states
 * layer by layer into channels, one per child path, and sets each written property on its target
 * once at the end. The channels stay between frames, so paths are looked up and rest poses
 * captured only on first use.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform::anim {
namespace {

// glm's constructor takes w first, while the vec4 form keeps it last; toQuat and toVec have to
// stay mirror images.
glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 toVec(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// Rotations blend by slerp along the shorter arc, the rest linearly.
glm::vec4 blend(const glm::vec4& a, const glm::vec4& b, float k, int property) {
    if (k >= 1.0f) return b;
    if (k <= 0.0f) return a;
    // Property 1 is rotation, 0 position and 2 scale, the numbering the samples and channel arrays
    // use.
    if (property == 1) return toVec(glm::normalize(glm::slerp(toQuat(a), toQuat(b), k)));
    return a + (b - a) * k;
}

}  // namespace

// channels_ is left out because its targets are the source object's children; the copy finds its
// paths anew under its own transform. Play times, weights and the queue do carry over.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : ComponentOf<ClipPlayer>(other),
      states_(other.states_),
      defaultClip_(other.defaultClip_),
      playAutomatically_(other.playAutomatically_),
      queue_(other.queue_),
      culling_(other.culling_) {}

AnimationState& ClipPlayer::addClip(AnimationClip clip, std::string name) {
    return addClip(std::make_shared<const AnimationClip>(std::move(clip)), std::move(name));
}

AnimationState& ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) clip = std::make_shared<const AnimationClip>();
    if (name.empty()) name = clip->name();
    if (defaultClip_.empty()) defaultClip_ = name;
    // Adding a name again replaces the whole state: it is stopped, at time 0, with speed 1, weight
    // 0 and layer 0, so speed and layer have to be set after this call.
    if (AnimationState* existing = state(name)) {
        *existing = AnimationState(std::move(name), std::move(clip));
        return *existing;
    }
    states_.emplace_back(std::move(name), std::move(clip));
    return states_.back();
}

void ClipPlayer::removeClip(std::string_view name) {
    std::erase_if(states_, [&](const AnimationState& s) { return s.name() == name; });
    std::erase(queue_, name);
    // Until another clip is added or setClip is called, play() without a name then returns false.
    if (defaultClip_ == name) defaultClip_.clear();
}

AnimationState* ClipPlayer::state(std::string_view name) {
    for (AnimationState& s : states_) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

const AnimationState* ClipPlayer::state(std::string_view name) const {
    return const_cast<ClipPlayer*>(this)->state(name);
}

void ClipPlayer::setClip(std::string_view name) { defaultClip_ = std::string(name); }

void ClipPlayer::stopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0;
    s.weight_ = 0.0f;
    s.fadeRate_ = 0.0f;
    s.stopWhenFaded_ = false;
}

// Starts a state at full weight without touching its time: a stopped state begins at 0 because
// stopState rewound it, a running one carries on. Starting from the queue passes clearQueue false,
// so the clips still waiting are kept.
void ClipPlayer::startState(AnimationState& s, PlayMode mode, bool clearQueue) {
    if (clearQueue) queue_.clear();
    for (AnimationState& other : states_) {
        if (&other != &s && other.enabled_ && (mode == PlayMode::StopAll || other.layer_ == s.layer_)) {
            stopState(other);
        }
    }
    s.enabled_ = true;
    s.weight_ = 1.0f;
    s.fadeRate_ = 0.0f;
    s.stopWhenFaded_ = false;
}

bool ClipPlayer::play() { return !defaultClip_.empty() && play(defaultClip_); }

bool ClipPlayer::play(std::string_view name, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) return false;
    startState(*s, mode, true);
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) return false;
    if (!(fadeLength > 0.0f)) return play(name, mode);
    queue_.clear();
    // Weight per second for a full swing: a fade of 0.25 s gives 4, so a step of 0.05 s moves the
    // weight by 0.2 and the fade takes five steps.
    const float rate = 1.0f / fadeLength;
    for (AnimationState& other : states_) {
        if (&other != s && other.enabled_ && (mode == PlayMode::StopAll || other.layer_ == s->layer_)) {
            other.fadeTarget_ = 0.0f;
            other.fadeRate_ = rate;
            other.stopWhenFaded_ = true;
        }
    }
    // A target that is already enabled keeps its weight and time, so turning back halfway through
    // a fade does not jump.
    if (!s->enabled_) {
        s->enabled_ = true;
        s->weight_ = 0.0f;
    }
    s->fadeTarget_ = 1.0f;
    s->fadeRate_ = rate;
    s->stopWhenFaded_ = false;
    return true;
}

// Starts at once when nothing plays; otherwise the name waits until advance sees the running
// states end or complete a pass.
bool ClipPlayer::playQueued(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return false;
    if (!isPlaying()) {
        startState(*s, PlayMode::StopAll, false);
    } else {
        queue_.emplace_back(name);
    }
    return true;
}

void ClipPlayer::stop(std::string_view name) {
    queue_.clear();
    if (AnimationState* s = state(name)) stopState(*s);
}

void ClipPlayer::stop() {
    queue_.clear();
    for (AnimationState& s : states_) stopState(s);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled_;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled_; });
}

float ClipPlayer::speed(std::string_view name) const {
    const AnimationState* s = state(name);
    return s ? s->speed() : 0.0f;
}

void ClipPlayer::setSpeed(std::string_view name, float speed) {
    if (AnimationState* s = state(name)) s->setSpeed(speed);
}

double ClipPlayer::normalisedTime(std::string_view name) const {
    const AnimationState* s = state(name);
    return s ? s->normalisedTime() : 0.0;
}

void ClipPlayer::setNormalisedTime(std::string_view name, double t) {
    if (AnimationState* s = state(name)) s->setNormalisedTime(t);
}

float ClipPlayer::weight(std::string_view name) const {
    const AnimationState* s = state(name);
    return s ? s->weight() : 0.0f;
}

void ClipPlayer::setWeight(std::string_view name, float weight) {
    if (AnimationState* s = state(name)) s->setWeight(weight);
}

// Gathers events in the range from <= t < to. Going from 0.2 to 0.5, an event at 0.2 is taken and
// one at 0.5 waits for the step that starts there. inclusiveEnd also takes t == to, for a clip
// that has no further step. Nothing is called here, so callbacks cannot disturb the loop in
// advance.
void ClipPlayer::collectEvents(const AnimationState& s, double from, double to, bool inclusiveEnd,
                               std::vector<PendingEvent>& out) const {
    const std::vector<AnimationEvent>& events = s.clip().events();
    if (events.empty() || to < from || (to == from && !inclusiveEnd)) return;
    double first = std::floor(from);
    // Going from 0.9 to 2.1 visits passes 0 to 2, and an event at 0.5 matches only as 1.5. With an
    // inclusive end of 1.0 the last pass is 0; visiting pass 1 would fire an event at 0 again as
    // 1.0.
    const double last = inclusiveEnd ? std::ceil(to) - 1.0 : std::floor(to);
    first = std::max(first, last - 64.0);  // a huge step fires at most the last passes
    for (double pass = first; pass <= last; pass += 1.0) {
        for (std::size_t i = 0; i < events.size(); ++i) {
            const double t = pass + events[i].time;
            if (t >= from && (t < to || (inclusiveEnd && t <= to))) out.push_back({s.clipPtr(), i});
        }
    }
}

void ClipPlayer::advance(float dt) {
    dt = std::max(0.0f, dt);
    std::vector<PendingEvent> events;
    std::vector<std::size_t> ending;           // Once states that reached their end
    std::vector<bool> passed(states_.size());  // ended, completed a pass or clamped at the end
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled_) continue;
        const double from = s.normalisedTime();
        s.time_ += static_cast<double>(dt) * s.speed_;
        const double to = s.normalisedTime();
        switch (s.wrapMode_) {
            case WrapMode::Once:
                // A Once clip played backwards needs its time set first: from time 0 it ends on
                // its first step.
                if ((s.speed_ >= 0.0f && to >= 1.0) || (s.speed_ < 0.0f && s.time_ <= 0.0)) {
                    if (s.speed_ >= 0.0f) collectEvents(s, from, 1.0, true, events);
                    s.time_ = s.speed_ >= 0.0f ? s.length() : 0.0;  // the end pose is written this frame
                    ending.push_back(i);
                    passed[i] = true;
                } else {
                    collectEvents(s, from, to, false, events);
                }
                break;
            case WrapMode::Loop:
                collectEvents(s, from, to, false, events);
                passed[i] = dt > 0.0f && std::floor(to) != std::floor(from);
                break;
            case WrapMode::ClampForever:
                // A held clip counts as passed on every step, so a queued clip can start at any
                // time during the hold.
                if (to >= 1.0) {
                    if (from < 1.0) collectEvents(s, from, 1.0, true, events);
                    s.time_ = s.length();
                    passed[i] = true;
                } else {
                    if (s.time_ < 0.0) s.time_ = 0.0;
                    collectEvents(s, from, to, false, events);
                }
                break;
        }
    }

    for (AnimationState& s : states_) {
        if (!s.enabled_ || s.fadeRate_ <= 0.0f) continue;
        const float step = s.fadeRate_ * dt;
        // min and max land exactly on the target, which makes the equality test below reliable:
        // 0.9 plus a step of 0.2 becomes 1, not 1.1.
        s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                              : std::max(s.fadeTarget_, s.weight_ - step);
        if (s.weight_ == s.fadeTarget_) {
            s.fadeRate_ = 0.0f;
            if (s.fadeTarget_ <= 0.0f && s.stopWhenFaded_) stopState(s);
        }
    }

    writePose();
    // Only after writePose, because stopState zeroes time and weight and the end pose would be
    // lost.
    for (std::size_t i : ending) stopState(states_[i]);

    // The queue moves on when every state still enabled has passed in this same step; a Once clip
    // that ended is already stopped and does not count. The new clip's first pose is written by
    // the next advance, and a zero step starts nothing.
    if (!queue_.empty() && dt > 0.0f) {
        bool currentEnded = true;
        for (std::size_t i = 0; i < states_.size(); ++i) {
            if (states_[i].enabled_ && !passed[i]) currentEnded = false;
        }
        if (currentEnded) {
            const std::string next = queue_.front();
            queue_.erase(queue_.begin());
            if (AnimationState* s = state(next)) startState(*s, PlayMode::StopAll, false);
        }
    }

    if (events.empty()) return;
    // Callbacks may change this player or remove objects; only the locals are used from here.
    const ObjectRef self = gameObject().ref();
    for (const PendingEvent& e : events) {
        GameObject* object = self.get();
        if (!object) break;
        // The pending entry shares ownership of the clip, so the event still exists if an earlier
        // callback removed that clip from the player.
        const AnimationEvent& ev = e.clip->events()[e.index];
        if (ev.fn) ev.fn(*object);
    }
}

// Writes the pose for the current times and weights without moving time or firing events.
void ClipPlayer::sample() { writePose(); }

std::size_t ClipPlayer::channel(std::string_view path) {
    std::vector<Channel>& list = channels_.list;
    // Clips write their paths in the same order every frame: try the next one first.
    if (channels_.hint < list.size() && list[channels_.hint].path == path) return channels_.hint++;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].path == path) {
            channels_.hint = i + 1;
            return i;
        }
    }
    // A path without a child still gets a channel, with no target: the error is logged once and
    // writePose skips its writes. The rest pose is whatever the child has now, before this write
    // reaches it.
    Channel c;
    c.path = std::string(path);
    if (Transform* t = transform().find(path)) {
        c.target = t->gameObject().ref();
        c.restPosition = t->localPosition();
        c.restRotation = t->localRotation();
        c.restScale = t->localScale();
    } else {
        Log::error("ClipPlayer on '" + gameObject().name() + "': no child '" + c.path + "'");
    }
    // This can move the list's elements, so no Channel reference may be held across a lookup.
    list.push_back(std::move(c));
    channels_.hint = list.size();
    return list.size() - 1;
}

// Blends one finished layer over the result of the layers below, or over the rest pose where none
// wrote. With rest x 2, layer value 6 and weight 0.25 the result is 3, which the next layer then
// sees as below. Keys pack channel and property: 7 is channel 2, property 1. The weights return to
// 0 because writePose takes that as untouched in this layer.
void ClipPlayer::foldLayer(std::vector<std::size_t>& touched) {
    for (std::size_t key : touched) {
        Channel& c = channels_.list[key / 3];
        const int p = static_cast<int>(key % 3);
        const glm::vec4 rest = p == 0   ? glm::vec4(c.restPosition, 0.0f)
                               : p == 1 ? toVec(c.restRotation)
                                        : glm::vec4(c.restScale, 0.0f);
        const glm::vec4 below = c.written[p] ? c.result[p] : rest;
        c.result[p] = blend(below, c.layerValue[p], std::min(1.0f, c.layerWeight[p]), p);
        c.written[p] = true;
        c.layerWeight[p] = 0.0f;
    }
    touched.clear();
}

void ClipPlayer::writePose() {
    // Only the pose is skipped; advance still moves time and collects events while culled.
    if (culling_ == CullingType::BasedOnRenderers && culled_) return;
    std::vector<const AnimationState*>& active = channels_.active;
    // These point into states_, so a sampler must not add or remove clips.
    active.clear();
    for (const AnimationState& s : states_) {
        if (s.enabled_ && s.weight_ > 0.0f) active.push_back(&s);
    }
    if (active.empty()) return;
    std::stable_sort(active.begin(), active.end(),
                     [](const AnimationState* a, const AnimationState* b) { return a->layer_ < b->layer_; });
    for (Channel& c : channels_.list) {
        for (int p = 0; p < 3; ++p) {
            c.written[p] = false;
            c.layerWeight[p] = 0.0f;
        }
    }

    ClipPose pose(*this);
    pose.samples_.swap(channels_.samples);                  // reuse the buffers of the last write
    std::vector<std::size_t>& touched = channels_.touched;  // channel * 3 + property, within the layer
    std::vector<std::size_t>& written = channels_.written;
    touched.clear();
    written.clear();
    for (std::size_t i = 0; i < active.size();) {
        const int layer = active[i]->layer_;
        for (; i < active.size() && active[i]->layer_ == layer; ++i) {
            const AnimationState& s = *active[i];
            pose.samples_.clear();
            s.clip().sample(s.sampleTime(), pose);
            for (const ClipPose::Sample& sample : pose.samples_) {
                Channel& c = channels_.list[sample.channel];
                const int p = sample.property;
                const std::size_t key = sample.channel * 3 + static_cast<std::size_t>(p);
                if (c.layerWeight[p] <= 0.0f) {
                    c.layerValue[p] = sample.value;
                    c.layerWeight[p] = s.weight_;
                    touched.push_back(key);
                    if (!c.written[p]) written.push_back(key);
                } else {
                    // A running weighted mean: 0 at weight 1, then 10 at weight 1 gives 5; then 20
                    // at weight 2 blends by 2/4 to 12.5, the same as 50 / 4.
                    const float total = c.layerWeight[p] + s.weight_;
                    c.layerValue[p] = blend(c.layerValue[p], sample.value, s.weight_ / total, p);
                    c.layerWeight[p] = total;
                }
            }
        }
        foldLayer(touched);
    }

    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (std::size_t key : written) {
        const Channel& c = channels_.list[key / 3];
        GameObject* target = c.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        const glm::vec4& v = c.result[key % 3];
        switch (key % 3) {
            case 0:
                t.setLocalPosition(glm::vec3(v));
                break;
            case 1:
                t.setLocalRotation(toQuat(v));
                break;
            default:
                t.setLocalScale(glm::vec3(v));
                break;
        }
    }
    pose.samples_.swap(channels_.samples);
}

void ClipPlayer::onEnable() { engine().systemOrAdd<AnimationSystem>().add(*this); }

void ClipPlayer::onDisable() {
    if (AnimationSystem* s = engine().system<AnimationSystem>()) s->remove(*this);
}

// A clip started before onStart, by a script or a controller, is left running.
void ClipPlayer::onStart() {
    if (playAutomatically_ && !isPlaying()) play();
}

}  // namespace platform::anim
