#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform::anim {

class AnimatorController;
class ClipPlayer;

// Drives the enabled state machines and clip players in the engine's animate
// pass, by the game step: first every state machine takes its transitions,
// then every clip player advances and writes its pose, each kind in the order
// it was enabled. Components register themselves while enabled.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem* current();

    void animate(Engine& engine, float gameStep) override;

    void add(const ClipPlayer& player);
    void remove(const ClipPlayer& player);
    void add(const AnimatorController& controller);
    void remove(const AnimatorController& controller);
    std::size_t playerCount() const { return players_.size(); }

private:
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<Ref<AnimatorController>> controllers_;
};

}  // namespace platform::anim
