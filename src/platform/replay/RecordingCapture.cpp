/*
 * Builds one FrameRecord at a time in current_ and hands it to the writer when the next frame
 * begins, or from finish for the last one. During a frame the step override and the load sampler
 * fill in the step and the changed loads, and present adds the screen and the applied input and
 * marks the record pending. Both callbacks hold a reference to the capture, so finish removes them
 * as it closes the recording.
 */
#include "platform/replay/RecordingCapture.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"

namespace platform::replay {

RecordingCapture& RecordingCapture::install(Engine& engine, std::unique_ptr<RecordingWriter> writer,
                                            const RecordingHeader& header) {
    writer->header(header);
    auto& capture = engine.addSystem<RecordingCapture>(std::move(writer));
    if (auto* input = engine.system<input::InputSystem>()) {
        input->desktop().source().setCapture(true);
        input->scripted().source().setCapture(true);
    }
    // The frame's real step as measured, before the cap and any hold of the
    // game: the replay feeds it in at the same point.
    engine.setStepOverride([&capture](float measured) {
        capture.current_.step = measured;
        return measured;
    });
    // The samples of a frame's end belong to that frame, still pending here.
    engine.scenes().setLoadSampler([&capture](std::uint64_t serial, SceneManager::LoadSample live) {
        // A serial seen for the first time starts from a default sample, so a load still in that
        // state adds nothing; RecordingPlayback answers unknown serials with the same default.
        SceneManager::LoadSample& last = capture.lastSample_[serial];
        if (!(last == live)) {
            last = live;
            capture.current_.loads.emplace_back(serial, live);
        }
        return live;
    });
    return capture;
}

RecordingCapture::RecordingCapture(std::unique_ptr<RecordingWriter> writer) : writer_(std::move(writer)) {}

RecordingCapture::~RecordingCapture() = default;

void RecordingCapture::writePending() {
    if (!framePending_ || !writer_) return;
    writer_->frame(current_);
    current_ = FrameRecord{};
    framePending_ = false;
}

void RecordingCapture::beginFrame(Engine&) { writePending(); }

void RecordingCapture::present(Engine& engine) {
    if (!writer_) return;
    current_.screen = {Screen::width(), Screen::height(), Screen::dpiScale()};
    if (auto* input = engine.system<input::InputSystem>()) {
        current_.desktop = input->desktop().source().applied();
        current_.scripted = input->scripted().source().applied();
    }
    framePending_ = true;
    ++frames_;
}

void RecordingCapture::detach(Engine& engine) {
    engine.setStepOverride({});
    engine.scenes().setLoadSampler({});
    if (auto* input = engine.system<input::InputSystem>()) {
        input->desktop().source().setCapture(false);
        input->scripted().source().setCapture(false);
    }
}

bool RecordingCapture::finish(Engine& engine, const prefs::PreferenceStore::Entries& progress,
                              std::string& why) {
    if (!writer_) {
        why = "the recording was already closed";
        return false;
    }
    // present has already counted this frame in frames_, so it must be written before the ending;
    // otherwise the count would not match and decode would refuse the file.
    writePending();
    detach(engine);
    const bool ok = writer_->finish({frames_, progress}, why);
    writer_.reset();
    return ok;
}

}  // namespace platform::replay
