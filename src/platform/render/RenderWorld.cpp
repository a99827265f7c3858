/*
 * Keeps lists of raw pointers to the enabled components, which add and remove themselves, and
 * steps the particle effects each frame. Each component's slot_ tells whether it is registered,
 * which makes a repeated add or remove harmless to the lists. Meshes, skinned meshes, lines and
 * particles use swap removal with the slot as list position; cameras and lights keep their
 * enabling order and use the slot as a mere flag.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform::render {
namespace {

// Unordered lists: swap the last entry into the hole.
template <class T>
void addTo(std::vector<T*>& list, T& item, RegistrySlot& slot) {
    if (slot.index >= 0) return;
    slot.index = static_cast<int>(list.size());
    list.push_back(&item);
}

// Constant-time removal: taking A out of A, B, C moves C to position 0 and updates C's slot
// through slotOf, leaving C, B.
template <class T>
void removeFrom(std::vector<T*>& list, RegistrySlot& slot, RegistrySlot T::*slotOf) {
    const int i = slot.index;
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    list[static_cast<std::size_t>(i)] = list.back();
    (list[static_cast<std::size_t>(i)]->*slotOf).index = i;
    list.pop_back();
    // Must come last: when the item is itself the last entry, the swap has just written i back
    // into its slot.
    slot.index = -1;
}

// Ordered lists (cameras, lights): order of enabling matters.
template <class T>
void addOrdered(std::vector<T*>& list, T& item, RegistrySlot& slot) {
    if (slot.index >= 0) return;
    // Only the sign counts here; erasing shifts later entries, so a stored position would go
    // stale.
    slot.index = 0;
    list.push_back(&item);
}

template <class T>
void removeOrdered(std::vector<T*>& list, T& item, RegistrySlot& slot) {
    if (slot.index < 0) return;
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
    slot.index = -1;
}

}  // namespace

std::vector<Camera*> RenderWorld::camerasInOrder() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

void RenderWorld::animate(Engine& engine, float gameStep) {
    if (particles_.empty()) return;
    // A stop action may disable the effect, which edits the list.
    const std::vector<ParticleEffect*> effects = particles_;
    for (ParticleEffect* p : effects) {
        // An earlier effect's stop action in this same pass may have unregistered this one.
        if (p->slot_.index < 0) continue;
        p->simulate(gameStep);
        if (p->isPlaying() || p->stopHandled_) continue;
        // Set before acting, so the action is not repeated next frame; play() clears it for the
        // next run.
        p->stopHandled_ = true;
        if (p->stopAction == StopAction::Disable) {
            p->setEnabled(false);
        } else if (p->stopAction == StopAction::Destroy) {
            engine.destroy(&p->gameObject());
        }
    }
}

void RenderWorld::add(MeshRenderer& r) { addTo(meshes_, r, r.slot_); }
void RenderWorld::remove(MeshRenderer& r) { removeFrom(meshes_, r.slot_, &MeshRenderer::slot_); }
void RenderWorld::add(SkinnedMeshRenderer& r) { addTo(skinned_, r, r.slot_); }
void RenderWorld::remove(SkinnedMeshRenderer& r) {
    removeFrom(skinned_, r.slot_, &SkinnedMeshRenderer::slot_);
}
void RenderWorld::add(LineRenderer& l) { addTo(lines_, l, l.slot_); }
void RenderWorld::remove(LineRenderer& l) { removeFrom(lines_, l.slot_, &LineRenderer::slot_); }
void RenderWorld::add(ParticleEffect& p) { addTo(particles_, p, p.slot_); }
void RenderWorld::remove(ParticleEffect& p) { removeFrom(particles_, p.slot_, &ParticleEffect::slot_); }

void RenderWorld::add(Camera& c) {
    // The counter only grows, so a camera enabled again sorts after others of equal depth.
    c.enableOrder_ = ++enableCounter_;
    addOrdered(cameras_, c, c.slot_);
}
void RenderWorld::remove(Camera& c) { removeOrdered(cameras_, c, c.slot_); }
// mainLight() takes the front entry, so removing that light promotes the next one enabled.
void RenderWorld::add(Light& l) { addOrdered(lights_, l, l.slot_); }
void RenderWorld::remove(Light& l) { removeOrdered(lights_, l, l.slot_); }

}  // namespace platform::render
