#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/replay/Recording.h"

namespace platform {
class Engine;
}

namespace platform::replay {

// Plays a recording back: every frame takes its recorded real step, screen
// size, input events and load states, and the live feeds (the window's
// events, the script) are ignored, so the run goes as it went. The engine is
// asked to quit after the last recorded frame. Install it after the window
// and the input system, before the first frame: each frame is set up from
// the input system's start of frame, after the window has pumped its events
// (the recorded screen size wins over the window's) and before anything
// reads input.
class RecordingPlayback : public EngineSystem {
public:
    // pace: hold each frame until its recorded step has passed (a replay in a
    // window then runs at the recorded speed).
    static RecordingPlayback& install(Engine& engine, Recording recording, bool pace);

    RecordingPlayback(Recording recording, bool pace);
    ~RecordingPlayback() override;

    void present(Engine& engine) override;

    const Recording& recording() const { return recording_; }
    std::uint64_t framesPlayed() const { return played_; }
    bool complete() const { return played_ >= recording_.frames.size(); }
    // Nothing when progress is the progress the recorded run ended with;
    // else one line naming the first difference.
    [[nodiscard]] std::optional<std::string> divergence(
        const prefs::PreferenceStore::Entries& progress) const;

private:
    void beginRecordedFrame(Engine& engine);
    const FrameRecord* currentFrame() const;

    Recording recording_;
    bool pace_ = false;
    std::uint64_t played_ = 0;  // frames begun
    std::map<std::uint64_t, SceneManager::LoadSample> loads_;
    std::chrono::steady_clock::time_point due_{};  // when the frame being paced may end
};

}  // namespace platform::replay
