#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "app/PlayInvariants.h"
#include "platform/core/EngineSystem.h"

// A monkey at the controls: it plays a given number of random but legal
// player actions through the scripted input (taps on the widgets it finds on
// screen and anywhere else, drags, look movements, keys, mouse clicks, the
// wheel, pauses, window resizes, waits) and asks to quit now and then, which
// it answers "no" itself. Before every frame it checks PlayInvariants; the
// first broken rule ends the run with one line naming it and the actions that
// led there. New scenes and widgets take part without change: the monkey
// knows the screen only through UiSystem::reachable().
//
// A scene that offers nothing to press for kDeadEndFrames (half a minute;
// the menus wait up to 15 s behind a loading bar) while time runs and no load
// is pending is a dead end: it is named in the summary and the
// monkey goes on from the menu (build index 1), as a player would start the
// game again.
class MonkeyDriver : public platform::EngineSystem {
public:
    static constexpr int kDeadEndFrames = 1800;
    static constexpr int kMenuBuildIndex = 1;

    MonkeyDriver(std::uint64_t actions, std::uint64_t seed);

    void beginFrame(platform::Engine& engine) override;

    // A rule broke (the run ended with its line).
    bool failed() const { return failed_; }

private:
    void act(platform::Engine& engine);
    void finish(platform::Engine& engine, const std::string& verdict);
    void note(const std::string& what);
    int between(int low, int high);  // inclusive
    float real(float low, float high);

    const std::uint64_t actions_;
    const std::uint64_t seed_;
    std::mt19937_64 random_;
    PlayInvariants invariants_;
    std::uint64_t actionsDone_ = 0;
    std::uint64_t frames_ = 0;
    int busyFrames_ = 0;
    // Releases and other steps due in a later frame.
    std::multimap<std::uint64_t, std::function<void()>> later_;
    std::deque<std::string> recent_;
    std::map<std::string, int> sceneLoads_;
    std::string scene_;
    int framesWithoutWidgets_ = 0;
    std::map<std::string, int> deadEnds_;
    int quitsRefused_ = 0;
    bool quitting_ = false;
    bool done_ = false;
    bool failed_ = false;
};
