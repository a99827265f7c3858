#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

// A component that writes every hook it receives, tagged with its label, to a
// shared journal, so tests can compare whole orderings at once.
class Recorder : public platform::ComponentOf<Recorder> {
public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("physics"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDestroy() override { note("destroy"); }
    void onQuit() override { note("quit"); }

    platform::ObjectRef target;  // an arbitrary reference, for copy tests

private:
    void note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
    std::vector<std::string>* journal_;
    std::string label_;
};
