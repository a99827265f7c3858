#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/replay/Recording.h"

namespace platform {
class Engine;
struct EngineOptions;
namespace prefs {
class PreferenceStore;
}
namespace replay {
class RecordingCapture;
class RecordingPlayback;
class RecordingWriter;
}  // namespace replay
namespace window {
struct PresentationOptions;
}
}  // namespace platform

// --record and --replay for one run of the game.
//
// A recording keeps the seed and the options that shape the run itself (the
// level, environment and rifle, the autoplay, the ad networks), as settings
// named after their options; the options
// that only say how to run (headless, frames, screenshot) are the replay's
// own. A replay plays on a copy, in memory, of the progress the recorded run
// started from, so watching a hunt again pays nothing twice, and at its end
// checks that it left the progress the recorded run left.
class RunRecording {
public:
    RunRecording();
    ~RunRecording();

    // First of all: reads and checks the recording to replay and takes its
    // choices into options, or creates the file to record to. An error line
    // when that fails (nothing has been written then).
    std::optional<std::string> prepare(CommandLine& options);
    bool replaying() const { return replay_.has_value() || playback_ != nullptr; }
    // A replay opens its window at the recorded size.
    void adjust(platform::window::PresentationOptions& presentation) const;
    // The store a replay plays on; nullptr when not replaying.
    std::unique_ptr<platform::prefs::PreferenceStore> replayStore() const;
    // After the systems, the seed and the store, before the first scene.
    void start(platform::Engine& engine, const CommandLine& options);
    // After the run: closes the recording, or checks how the replay ended. An
    // error line when the file could not be written or the replay went
    // another way than the recorded run.
    std::optional<std::string> finish(platform::Engine& engine);

private:
    std::optional<platform::replay::Recording> replay_;
    std::unique_ptr<platform::replay::RecordingWriter> writer_;
    platform::replay::RecordingCapture* capture_ = nullptr;
    platform::replay::RecordingPlayback* playback_ = nullptr;
};
