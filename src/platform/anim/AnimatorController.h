#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace platform::anim {

class ClipPlayer;

// An animation state machine: named states, each playing one clip through the
// ClipPlayer on the same object (one is added when missing), and transitions
// between them guarded by conditions on parameters.
//
// Each frame, in the animate pass before the clip players advance, an enabled
// controller takes at most one transition: the first whose conditions all
// hold and whose exit time (if any) the current state has reached, looking
// at the transitions from any state first and then at those from the current
// state, each in the order added. Taking it
// cross-fades to the target state from that clip's start and consumes the
// triggers its conditions named. A trigger stays set until a transition
// consumes it or resetTrigger clears it. Enabling the controller enters the
// entry state (the first state added unless set); disabling it stops its
// clip where it is. Parameter values survive disable and enable. Parameters
// must be declared; using an undeclared one logs one error per name and
// reads 0.
class AnimatorController : public ComponentOf<AnimatorController> {
public:
    static constexpr const char* kAnyState = "";

    struct Condition {
        enum class Op { Greater, Less, Equals, NotEquals, True, False, Trigger };
        std::string parameter;
        Op op = Op::True;
        float threshold = 0.0f;

        static Condition greater(std::string parameter, float value);
        static Condition less(std::string parameter, float value);
        static Condition equals(std::string parameter, float value);
        static Condition notEquals(std::string parameter, float value);
        static Condition isTrue(std::string parameter);
        static Condition isFalse(std::string parameter);
        static Condition trigger(std::string parameter);
    };

    struct Transition {
        std::string from;  // kAnyState: from every state but the target itself
        std::string to;
        float fadeLength = 0.25f;
        std::vector<Condition> conditions;
        // When >= 0: only once the current state's normalised time reached it
        // (1: its clip has played through; a stopped Once clip counts as 1).
        float exitTime = -1.0f;
    };

    void addFloat(std::string name, float initial = 0.0f);
    void addInteger(std::string name, int initial = 0);
    void addBool(std::string name, bool initial = false);
    void addTrigger(std::string name);

    void addState(std::string name, AnimationClip clip, float speed = 1.0f);
    void addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void setEntryState(std::string name) { entry_ = std::move(name); }
    // The reference is valid until the next transition is added.
    Transition& addTransition(std::string from, std::string to, float fadeLength,
                              std::vector<Condition> conditions = {});

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view name) const { return current_ == name; }
    // Of the current state's clip; 1 once a Once clip has played through.
    double currentNormalisedTime() const;
    // Enters a state at once (fadeLength 0) or by a cross-fade, from its start.
    void play(std::string_view state, float fadeLength = 0.0f);

    // Takes the frame's transition (called by the animation system).
    void update();

    void onEnable() override;
    void onDisable() override;

private:
    enum class Type { Float, Integer, Bool, Trigger };
    struct Parameter {
        Type type = Type::Float;
        float value = 0.0f;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };

    ClipPlayer* player();
    const State* findState(std::string_view name) const;
    const Parameter* parameter(std::string_view name, Type type) const;
    Parameter* parameter(std::string_view name, Type type);
    bool holds(const Condition& c) const;
    bool takeTransition(bool fromAnyState);
    void enter(const State& state, float fadeLength);

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string entry_;
    std::string current_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform::anim
