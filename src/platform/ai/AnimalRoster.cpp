/*
 * Keeps the list of kit animals and passes news of shots on to them, and keeps a second list
 * pairing outside hunters with their targets. The animal list holds plain pointers, so an animal
 * must be removed before it is destroyed; the hunts hold object references that are checked on
 * use.
 */
#include "platform/ai/AnimalRoster.h"

#include <algorithm>

#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform::ai {

AnimalRoster& AnimalRoster::of(Engine& engine) { return engine.systemOrAdd<AnimalRoster>(); }

// Reactions may enable or disable animals (a herd taking flight does not,
// but a game's handler might): each pass walks a copy.
void AnimalRoster::shotFired(const glm::vec3& origin) const {
    const std::vector<AnimalAI*> now = animals_;
    for (AnimalAI* a : now) {
        // The pointer is looked up in the live list before it is used, so an animal removed
        // earlier in this pass is skipped. One added during the pass first hears the next shot.
        if (std::find(animals_.begin(), animals_.end(), a) != animals_.end()) a->hearShot(origin);
    }
}

void AnimalRoster::shotLanded(const glm::vec3& point, const glm::vec3& origin) const {
    const std::vector<AnimalAI*> now = animals_;
    for (AnimalAI* a : now) {
        if (std::find(animals_.begin(), animals_.end(), a) != animals_.end()) a->seeHit(point, origin);
    }
}

void AnimalRoster::joinHunt(const GameObject& hunter, const GameObject& target) {
    // Dropping the old entry first keeps each hunter to one target, so it is not counted twice.
    leaveHunt(hunter);
    hunts_.push_back({ObjectRef(&hunter), ObjectRef(&target)});
}

void AnimalRoster::leaveHunt(const GameObject& hunter) {
    // Entries whose hunter no longer resolves are swept out here too.
    std::erase_if(hunts_, [&](const Hunt& h) { return h.hunter.get() == &hunter || !h.hunter.get(); });
}

int AnimalRoster::huntersOutsideTheKit(const GameObject& target) const {
    return static_cast<int>(std::count_if(hunts_.begin(), hunts_.end(), [&](const Hunt& h) {
        const GameObject* hunter = h.hunter.get();
        return hunter && hunter->activeInHierarchy() && h.target.get() == &target;
    }));
}

void AnimalRoster::add(AnimalAI& animal) {
    if (std::find(animals_.begin(), animals_.end(), &animal) == animals_.end()) animals_.push_back(&animal);
}

void AnimalRoster::remove(AnimalAI& animal) { std::erase(animals_, &animal); }

}  // namespace platform::ai
