/*
 * Keeps the lists of enabled controllers and clip players and runs both in the animate pass.
 * Components enter on enable and leave on disable; both lists hold Ref handles, so an entry whose
 * component has gone yields null and is passed over.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"

namespace platform::anim {
namespace {

// Enabling twice must not list a component twice, or it would advance two steps in one frame.
template <class T>
void addOnce(std::vector<Ref<T>>& list, const T& item) {
    const Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

}  // namespace

AnimationSystem* AnimationSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AnimationSystem>() : nullptr;
}

void AnimationSystem::add(const ClipPlayer& player) { addOnce(players_, player); }
void AnimationSystem::remove(const ClipPlayer& player) { std::erase(players_, Ref<ClipPlayer>(&player)); }
void AnimationSystem::add(const AnimatorController& c) { addOnce(controllers_, c); }
void AnimationSystem::remove(const AnimatorController& c) {
    std::erase(controllers_, Ref<AnimatorController>(&c));
}

void AnimationSystem::animate(Engine&, float gameStep) {
    // Hooks and events below may enable or disable components: walk copies,
    // and skip what is no longer live.
    const std::vector<Ref<AnimatorController>> controllers = controllers_;
    for (const Ref<AnimatorController>& ref : controllers) {
        if (AnimatorController* c = ref.get(); c && c->isActiveAndEnabled()) c->update();
    }
    // Copied only now, so a player that a controller added or enabled above still advances in this
    // frame.
    const std::vector<Ref<ClipPlayer>> players = players_;
    for (const Ref<ClipPlayer>& ref : players) {
        if (ClipPlayer* p = ref.get(); p && p->isActiveAndEnabled()) p->advance(gameStep);
    }
}

}  // namespace platform::anim
