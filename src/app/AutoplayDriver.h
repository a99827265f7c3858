#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "app/ChargerWatch.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

class Gun;
namespace platform::input {
class ScriptedInput;
}

// The built-in player. It looks at what a player sees (panels, buttons, the
// aim marker and its label, where the animals stand and how they move, the
// rifle's rounds and zoom) and plays only through the scripted input source,
// as a player's hands would: it taps the briefing's OK button, picks the
// nearest animal it can see (one charging at the player before any other),
// turns the view onto it with the look axes, leading one that moves, raises
// the scope, holds its breath, fires only while the marker is green, watches
// the kill-cam, reloads, and presses the outcome panel's buttons. A
// full-screen ad is closed with its close control once it shows one. With
// quitAfterOutcome it prints one summary line when the level ends and asks
// the engine to quit:
//   autoplay: level L OUTCOME kills K shots S hits H follow F coins C game seconds G left T
// (shots: rounds fired; follow: shots whose kill-cam took the view; left:
// the countdown's seconds when the level ended).
class AutoplayDriver : public platform::ComponentOf<AutoplayDriver> {
public:
    bool quitAfterOutcome = true;
    // Without quitAfterOutcome: leave for the menu (Home) after each outcome
    // instead of going straight on (Next, or Restart after a loss).
    bool homeAfterOutcome = false;
    // When false the driver aims and zooms but never fires (for pictures of
    // the scope view).
    bool fire = true;
    // When false (a replay, whose recorded input plays) the driver touches no
    // input but keeps its account, prints its summary and quits as it would.
    bool feedInput = true;

    void onFrame() override;

    // The summary line of the last outcome (empty until a level ended).
    const std::string& summary() const { return summary_; }

private:
    // Where the shot should go on the target, and how far off the view is.
    struct Aim {
        glm::vec3 point{0.0f};
        float distance = 0.0f;
        float error = 180.0f;  // degrees between the view and the point
    };

    void reset();
    platform::input::ScriptedInput* hands() const;
    bool pressButtonNamed(const char* name);
    void hunt();
    void tallyShot(const Gun& gun, bool killCamShowing);
    void countHits();
    // The nearest charger in sight, else the nearest living animal in sight;
    // the current one while it stays so.
    platform::GameObject* chooseTarget(const glm::vec3& eye);
    // Where to aim on target: its head, or its body when it moves too fast
    // for the head, led by how far it moves while the bullet flies.
    glm::vec3 leadPoint(platform::GameObject& target, const glm::vec3& eye, float bulletSpeed);
    Aim turnTowards(const glm::vec3& point, const glm::vec3& eye, const glm::vec3& forward);
    void zoomFor(const Gun& gun, const Aim& aim);
    void fireWhenReady(const Gun& gun, const Aim& aim);
    void finish(const char* outcome);

    enum class Phase { Briefing, Hunting, Done };
    Phase phase_ = Phase::Briefing;
    int cooldownFrames_ = 0;
    int shotWaitFrames_ = 0;
    int zoomWaitFrames_ = 0;
    // Look input learnt from the view's response: degrees per unit.
    float degreesPerUnit_ = 2.0f;
    float lastYaw_ = 0.0f;
    float lastInputX_ = 0.0f;
    bool haveLastYaw_ = false;
    // The animal being hunted, how it moves, and how long it has been tried.
    platform::ObjectRef target_;
    glm::vec3 targetLast_{0.0f};
    double targetLastTime_ = 0.0;
    glm::vec3 targetVelocity_{0.0f};
    bool haveTargetLast_ = false;
    double targetSince_ = 0.0;
    std::unordered_map<std::uint64_t, double> passedOver_;  // animal -> game time it may be tried again
    ChargerWatch watch_;
    double lastWatch_ = 0.0;
    bool holdingBreath_ = false;
    bool catchingBreath_ = false;
    float lastShotAt_ = -1.0f;
    int shots_ = 0;
    int follow_ = 0;
    int hits_ = 0;
    int coinsAtStart_ = 0;
    double startTime_ = 0.0;
    std::unordered_map<std::uint64_t, int> lastHp_;
    std::string summary_;
    std::uint64_t hunt_ = 0;  // handle of the flow controller's object of the hunt being played
};
