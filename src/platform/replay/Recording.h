#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/input/InputSource.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform::replay {

// A run of the game as its inputs: what a replay needs to play the same run
// again, frame by frame, and what the run ended with, to check that it did.

struct ScreenSize {
    int width = 1280;
    int height = 720;
    float dpiScale = 1.0f;
    bool operator==(const ScreenSize&) const = default;
};

// One frame: its real step, the drawable size the game saw, the raw events
// each input source applied (in order), and the asynchronous loads whose
// sampled state changed at its end.
struct FrameRecord {
    float step = 0.0f;
    ScreenSize screen;
    std::vector<input::InputSource::Event> desktop;
    std::vector<input::InputSource::Event> scripted;
    std::vector<std::pair<std::uint64_t, SceneManager::LoadSample>> loads;
};

struct RecordingHeader {
    using Settings = std::vector<std::pair<std::string, std::string>>;

    std::uint64_t seed = 1;
    // The nominal frame step (headless runs use it for every frame).
    float frameStep = 1.0f / 60.0f;
    bool headless = true;
    // The app's own choices for the run, by name (level, environment, ...).
    Settings settings;
    // The saved progress the run started from.
    prefs::PreferenceStore::Entries progress;

    // The value of a setting, empty when absent.
    std::string setting(std::string_view name) const {
        for (const auto& [key, value] : settings) {
            if (key == name) return value;
        }
        return {};
    }
};

struct RecordingEnding {
    std::uint64_t frames = 0;
    // The saved progress when the run ended.
    prefs::PreferenceStore::Entries progress;
};

struct Recording {
    RecordingHeader header;
    std::vector<FrameRecord> frames;
    RecordingEnding ending;
};

}  // namespace platform::replay
