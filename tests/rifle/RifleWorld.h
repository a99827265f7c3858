#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"
#include "rifle/RifleRig.h"
#include "support/EngineTest.h"

class DamageManager;
class GamePlay_UI_Handler;
class HitReceiver;
namespace platform::input {
class ScriptedInput;
}

// A headless hunt-like world: real physics, the ground (tagged "scene"), the
// player's rifle rig, animals with head and body zones, and the flow
// controller that pays the rewards.
class RifleWorld : public EngineTest {
protected:
    struct Animal {
        platform::ObjectRef root;
        DamageManager* health = nullptr;
        HitReceiver* head = nullptr;
        HitReceiver* body = nullptr;
    };

    void SetUp() override;

    platform::input::ScriptedInput& input();
    RifleRig& buildRig(RifleRig::Settings settings = {});
    // One rifle, the default traits, no touch rig.
    RifleRig& buildSingleRifleRig();
    // An animal standing at `at` facing -Z (toward a player at the origin):
    // a body box 1 x 1 x 1.6 at `at` + (0, 1.2, 0) and a head sphere of
    // radius 0.3 in front of it, both on the player's line of sight when at
    // lies on the +Z axis.
    Animal buildAnimal(const glm::vec3& at, int hp = 100);
    GamePlay_UI_Handler& buildFlowController();
    // A wall of the given tag filling the line of sight at distance z.
    platform::GameObject* buildWall(float z, const char* tag = "Untagged");

    Gun& gun() { return *rig_.guns.front(); }
    // Frames until pred holds (false after maxFrames).
    template <class Pred>
    bool stepUntil(Pred pred, int maxFrames) {
        return runUntil(pred, maxFrames);
    }

    RifleRig rig_;
    platform::GameObject* deadBody_ = nullptr;
};
