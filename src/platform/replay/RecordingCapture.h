#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/replay/RecordingWriter.h"

namespace platform {
class Engine;
}

namespace platform::replay {

// Records a run as it is played: for every frame the real step, the screen
// size, the raw input events each source applied (the window's and the
// script's) and the asynchronous loads whose state the game saw change.
// Add it after the input system (its present then reads the frame's input
// once it has been applied) and before the first frame.
class RecordingCapture : public EngineSystem {
public:
    // Writes the header and starts recording.
    static RecordingCapture& install(Engine& engine, std::unique_ptr<RecordingWriter> writer,
                                     const RecordingHeader& header);

    explicit RecordingCapture(std::unique_ptr<RecordingWriter> writer);
    ~RecordingCapture() override;

    void beginFrame(Engine& engine) override;
    void present(Engine& engine) override;

    // Writes the last frame and the closing record (frames so far and the
    // final progress), and stops recording. False and a reason when the file
    // could not be written.
    bool finish(Engine& engine, const prefs::PreferenceStore::Entries& progress, std::string& why);

private:
    void writePending();
    void detach(Engine& engine);

    std::unique_ptr<RecordingWriter> writer_;
    FrameRecord current_;
    bool framePending_ = false;
    std::uint64_t frames_ = 0;
    std::map<std::uint64_t, SceneManager::LoadSample> lastSample_;
};

}  // namespace platform::replay
