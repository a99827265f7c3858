/*
 * Feeds a decoded recording into the engine one frame at a time. The input system's frame feed
 * calls beginRecordedFrame, which advances played_, sets the screen, injects the events and
 * updates the load states; the step override and the load sampler then answer from that state, and
 * present paces the frame and ends the run. The callbacks refer to the playback object, so it must
 * outlive their use.
 */
#include "platform/replay/RecordingPlayback.h"

#include <cstdio>
#include <thread>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"

namespace platform::replay {
namespace {

std::string describe(const prefs::PreferenceStore::Stored& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", *d);
        return text;
    }
    return "\"" + std::get<std::string>(value) + "\"";
}

}  // namespace

RecordingPlayback& RecordingPlayback::install(Engine& engine, Recording recording, bool pace) {
    auto& playback = engine.addSystem<RecordingPlayback>(std::move(recording), pace);
    if (auto* input = engine.system<input::InputSystem>()) {
        input->desktop().source().setPlayback(true);
        input->scripted().source().setPlayback(true);
        input->setFrameFeed([&playback, &engine] { playback.beginRecordedFrame(engine); });
    }
    engine.setStepOverride([&playback](float measured) {
        const FrameRecord* frame = playback.currentFrame();
        return frame ? frame->step : measured;
    });
    engine.scenes().setLoadSampler([&playback](std::uint64_t serial, SceneManager::LoadSample live) {
        // Once played_ has gone beyond the last frame, the live state passes through. Until then a
        // serial with no record yet gets a default sample, the state from which RecordingCapture
        // starts comparing.
        if (playback.played_ > playback.recording_.frames.size()) return live;
        const auto it = playback.loads_.find(serial);
        return it == playback.loads_.end() ? SceneManager::LoadSample{} : it->second;
    });
    return playback;
}

RecordingPlayback::RecordingPlayback(Recording recording, bool pace)
    : recording_(std::move(recording)), pace_(pace) {}

RecordingPlayback::~RecordingPlayback() = default;

const FrameRecord* RecordingPlayback::currentFrame() const {
    // played_ counts the frames begun, so the current one is at played_ - 1. With five frames,
    // values 1 to 5 have a frame; 0 and 6 give null.
    if (played_ == 0 || played_ > recording_.frames.size()) return nullptr;
    return &recording_.frames[played_ - 1];
}

void RecordingPlayback::beginRecordedFrame(Engine& engine) {
    if (played_ >= recording_.frames.size()) {
        // Only a recording of no frames gets here: nothing to play.
        ++played_;
        engine.quit();
        return;
    }
    const FrameRecord& frame = recording_.frames[played_++];
    Screen::setSize(frame.screen.width, frame.screen.height, frame.screen.dpiScale);
    if (auto* input = engine.system<input::InputSystem>()) {
        for (const auto& e : frame.desktop) input->desktop().source().inject(e);
        for (const auto& e : frame.scripted) input->scripted().source().inject(e);
    }
    // The recording holds only changes, so each sample stays in loads_ until a later frame
    // replaces it.
    for (const auto& [serial, sample] : frame.loads) loads_[serial] = sample;
}

void RecordingPlayback::present(Engine& engine) {
    const FrameRecord* frame = currentFrame();
    if (!frame) return;
    if (pace_) {
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now();
        // Behind by more than a moment (a slow frame): start counting again.
        if (due_ == Clock::time_point{} || now - due_ > std::chrono::milliseconds(250)) due_ = now;
        // Adding to the previous due time keeps small oversleeps from piling up. With steps of 16
        // ms, a frame due at 16 that wakes at 17 is followed by one due at 32, not 33.
        due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(frame->step));
        std::this_thread::sleep_until(due_);
    }
    // Quitting waits for the last frame's present, so that frame has had its input before the run
    // ends.
    if (played_ == recording_.frames.size()) engine.quit();
}

// Walks both lists together, which needs them sorted by key. With a, c after the replay and a, b,
// c recorded, the second round finds b before c and reports b as missing. Values of different
// types differ even when their numbers are equal.
std::optional<std::string> RecordingPlayback::divergence(
    const prefs::PreferenceStore::Entries& progress) const {
    const auto& want = recording_.ending.progress;
    std::size_t i = 0, j = 0;
    while (i < progress.size() || j < want.size()) {
        if (j == want.size() || (i < progress.size() && progress[i].first < want[j].first)) {
            return "\"" + progress[i].first + "\" is " + describe(progress[i].second) +
                   " after the replay but was not saved in the recorded run";
        }
        if (i == progress.size() || want[j].first < progress[i].first) {
            return "\"" + want[j].first + "\" was " + describe(want[j].second) +
                   " after the recorded run but is not saved after the replay";
        }
        if (progress[i].second != want[j].second) {
            return "\"" + want[j].first + "\" is " + describe(progress[i].second) + " after the replay, " +
                   describe(want[j].second) + " after the recorded run";
        }
        ++i;
        ++j;
    }
    return std::nullopt;
}

}  // namespace platform::replay
