#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/Component.h"

// The built-in player. It looks at the screen state a player sees (panels,
// buttons, the aim marker, where the animals stand, the rifle's magazine) and
// plays only through the scripted input source, as a player's hands would:
// it taps the briefing's OK button, turns the view onto an animal's head with
// the look axes, zooms, waits for the green marker, fires, reloads, and
// presses the outcome panel's buttons. With quitAfterOutcome it prints one
// summary line when the level ends and asks the engine to quit.
class AutoplayDriver : public platform::ComponentOf<AutoplayDriver> {
public:
    bool quitAfterOutcome = true;
    // Without quitAfterOutcome: leave for the menu (Home) after each outcome
    // instead of going straight on (Next, or Restart after a loss).
    bool homeAfterOutcome = false;
    // When false the driver aims and zooms but never fires (for pictures of
    // the scope view).
    bool fire = true;

    void onFrame() override;

    // The summary line of the last outcome (empty until a level ended).
    const std::string& summary() const { return summary_; }

private:
    void reset();
    bool pressButtonNamed(const char* name);
    void aimAndShoot();
    void countHits();
    void finish(const char* outcome);

    enum class Phase { Briefing, Hunting, Done };
    Phase phase_ = Phase::Briefing;
    int cooldownFrames_ = 0;
    int shotWaitFrames_ = 0;
    int zoomWaitFrames_ = 0;
    float degreesPerUnit_ = 2.0f;
    float lastYaw_ = 0.0f;
    float lastInputX_ = 0.0f;
    bool haveLastYaw_ = false;
    int shots_ = 0;
    int lastRounds_ = 0;
    bool haveRounds_ = false;
    int hits_ = 0;
    int coinsAtStart_ = 0;
    double startTime_ = 0.0;
    std::uint64_t sceneFrames_ = 0;
    std::unordered_map<std::uint64_t, int> lastHp_;
    std::string summary_;
    std::uint64_t hunt_ = 0;  // handle of the flow controller's object of the hunt being played
};
