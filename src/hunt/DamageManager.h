#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace platform {
class Transform;
namespace audio {
class AudioClip;
}
}  // namespace platform

// Health and death of a huntable animal. Hit zones apply damage; at 0 hit
// points the kill is counted once in KilledAnimal, the flow controller checks
// the kill target, and the animal is swapped for the dead-body template that
// the killing zone's code names, posed like the living animal.
//
// A code that names no template leaves the animal standing for this frame;
// the frame hook retries with a random template until one is placed. An
// animal with no dead-body template at all is switched off at once and
// removed 1 s later, so a dead animal never stays in the scene.
class DamageManager : public platform::ComponentOf<DamageManager> {
public:
    // Dead-body templates; the death's suffix picks one.
    std::vector<platform::ObjectRef> deadbody;
    std::vector<std::shared_ptr<platform::audio::AudioClip>> hitsound;
    int hp = 100;
    // Base points reported at death (times 5 for zone code 2).
    int Score = 10;
    // Distance of the last damaging shot.
    float distancedamage = 0.0f;
    bool isDead = false;

    // Kills in the current level, shared by every animal; the level exits
    // clear it.
    static int KilledAnimal;

    static constexpr float kBodyLifetime = 5.0f;
    static constexpr float kCorpseRemoval = 1.0f;

    // No effect once hp is below 1. velosity is the push of the shot (unused here).
    void ApplyDamage(int damage, glm::vec3 velosity, float distance, int suffix);
    // As above without the death: hp may reach 0 and the frame hook then
    // kills with a random template.
    void ApplyDamage(int damage, glm::vec3 velosity, float distance);
    void Dead(int suffix);
    void AfterDead(int suffix);
    // dst takes src's world pose, then each direct child of dst takes the pose
    // of src's direct child of the same name, recursively; children without a
    // namesake keep theirs.
    static void CopyTransformsRecurse(const platform::Transform& src, platform::GameObject& dst);

    void onStart() override;
    void onFrame() override;

    static void resetStatics();

private:
    bool hasLiveTemplate() const;
};
