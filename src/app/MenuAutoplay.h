#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/UiSnapshot.h"
#include "platform/core/Component.h"

// The built-in player's hands in the menus. It reads only what is on screen
// (UiSnapshot) and taps it through the scripted input, at a person's pace:
// it accepts the privacy notice, presses Play, opens the mission of the
// level it is after, taps that level (or, when it is locked, the newest one
// it can), picks the next environment it can use in turn (forest, jungle,
// snow), goes on to the armoury and presses Start. In the armoury it first
// looks at every rifle once (remembering which it owns and what the others
// cost), buys the next rifle (the lowest locked one) whenever the balance
// shown covers its price, and starts with the best rifle it owns (the
// highest number). On its first visit, and after each purchase, it looks the
// rifle on show over: a drag across it, the scope and muzzle close-ups, and
// back to the turntable. It starts at level 0 and
// moves on one level each time it sees a hunt won; a lost hunt is played
// again. On its first visit it also opens the settings and closes them, as a
// new player looks around. In the hunt it only watches the outcome: the
// hunt's own driver plays there and comes back with Home.
class MenuAutoplay : public platform::ComponentOf<MenuAutoplay> {
public:
    // Frames between two taps.
    int paceFrames = 30;
    // "forest", "jungle" or "snow": the tile taken whenever it is usable;
    // empty: each usable one in turn.
    std::string environment;

    void onFrame() override;

    // The level it will choose next.
    int target() const { return target_; }
    // Hunts started from the menus.
    int huntsStarted() const { return hunts_; }
    // Rifles bought in the armoury.
    int purchases() const { return purchases_; }

private:
    bool tap(const std::vector<UiWidget>& seen, const std::string& name);
    bool menuStep(const std::vector<UiWidget>& seen);
    bool armouryStep(const std::vector<UiWidget>& seen);
    bool inspectStep(const std::vector<UiWidget>& seen);

    int target_ = 0;
    int environment_ = 0;
    int hunts_ = 0;
    int purchases_ = 0;
    // What it has seen of each rifle: 0 not yet, 1 owned, else its price.
    int rifles_[6] = {};
    // The next step of looking a rifle over, or -1; -2 before the first look.
    int inspect_ = -2;
    int wait_ = 0;
    bool lookedAtSettings_ = false;
    bool sawOutcome_ = false;
    bool pickedEnvironment_ = false;
    std::uint64_t menu_ = 0;  // the menu scene last seen
};
