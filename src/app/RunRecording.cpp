/*
 * Carries one recording or replay from the command line to the end of the run. prepare loads the
 * recording or creates the output file, start hands them to the engine's playback or capture, and
 * finish asks those two how it went. Between prepare and start the loaded recording sits in
 * replay_, where adjust and replayStore read it; start moves it away, so both have to be called
 * earlier. Settings travel as text: settingsOf turns options into name and value pairs, and
 * applySettings feeds them back through the ordinary command-line parser.
 */
#include "app/RunRecording.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/RecordingCapture.h"
#include "platform/replay/RecordingPlayback.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"
#include "platform/window/Presentation.h"

using platform::replay::RecordingHeader;

namespace {

// Exactly, so that the option reads back as the same number.
std::string number(double v) {
    // Seventeen significant digits bring any finite double back unchanged; 0.1 becomes
    // 0.10000000000000001. The longest such text has 24 characters, so it fits.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The names must be the option names without their dashes, because applySettings puts "--" in
// front and parses the result.
RecordingHeader::Settings settingsOf(const CommandLine& options) {
    RecordingHeader::Settings settings;
    if (options.level) {
        // What the hunt starts with, defaults spelt out.
        settings.emplace_back("level", std::to_string(*options.level));
        settings.emplace_back("environment", options.environment.value_or("forest"));
        settings.emplace_back("rifle", std::to_string(options.rifle.value_or(0)));
    } else if (options.environment) {
        // Without a level no defaults are filled in: only an environment that was given is kept,
        // and the rifle is left out.
        settings.emplace_back("environment", *options.environment);
    }
    // An empty value marks a bare switch: applySettings then adds the name alone, with no argument
    // after it.
    if (options.autoplay) settings.emplace_back("autoplay", "");
    if (!options.ads) settings.emplace_back("ads", "off");
    if (options.adLatency) settings.emplace_back("ad-latency", number(*options.adLatency));
    if (options.adFill) settings.emplace_back("ad-fill", number(*options.adFill));
    return settings;
}

std::optional<std::string> applySettings(const RecordingHeader& header, CommandLine& options) {
    std::vector<std::string> args;
    for (const auto& [name, value] : header.settings) {
        args.push_back("--" + name);
        if (!value.empty()) args.push_back(value);
    }
    // Parsing into a fresh CommandLine leaves options untouched on failure, and a choice the
    // recording lacks falls back to its default instead of keeping what this command line gave.
    CommandLine recorded;
    if (auto error = recorded.parse(args)) return "its settings are not this game's (" + *error + ")";
    options.seed = header.seed;
    options.level = recorded.level;
    options.environment = recorded.environment;
    options.rifle = recorded.rifle;
    options.autoplay = recorded.autoplay;
    options.ads = recorded.ads;
    options.adLatency = recorded.adLatency;
    options.adFill = recorded.adFill;
    return std::nullopt;
}

}  // namespace

RunRecording::RunRecording() = default;
RunRecording::~RunRecording() = default;

std::optional<std::string> RunRecording::prepare(CommandLine& options) {
    std::string why;
    if (options.replay) {
        replay_ = platform::replay::RecordingReader::read(*options.replay, why);
        if (!replay_) return "cannot replay " + options.replay->string() + ": " + why;
        if (auto error = applySettings(replay_->header, options)) {
            // replaying() looks at replay_, so a rejected recording must not stay in it.
            replay_.reset();
            return "cannot replay " + options.replay->string() + ": " + *error;
        }
    }
    // Handled after the replay, so an unusable recording returns before this file is created.
    if (options.record) {
        writer_ = platform::replay::RecordingWriter::create(*options.record, why);
        if (!writer_) return why;
    }
    return std::nullopt;
}

void RunRecording::adjust(platform::window::PresentationOptions& presentation) const {
    // The first frame's size stands for the whole replay; a recording without frames leaves the
    // presentation as it was.
    if (!replay_ || replay_->frames.empty()) return;
    presentation.width = replay_->frames.front().screen.width;
    presentation.height = replay_->frames.front().screen.height;
}

std::unique_ptr<platform::prefs::PreferenceStore> RunRecording::replayStore() const {
    if (!replay_) return nullptr;
    auto store = platform::prefs::PreferenceStore::openInMemory();
    for (const auto& [key, value] : replay_->header.progress) store->put(key, value);
    return store;
}

void RunRecording::start(platform::Engine& engine, const CommandLine& options) {
    if (writer_) {
        RecordingHeader header;
        header.seed = options.seed;
        header.frameStep = engine.options().frameStep;
        header.headless = engine.headless();
        header.settings = settingsOf(options);
        // Read here, before play begins, so these entries are the starting progress that
        // replayStore later puts back.
        header.progress = platform::Prefs::store().entries();
        capture_ = &platform::replay::RecordingCapture::install(engine, std::move(writer_), header);
    }
    if (replay_) {
        // In a window the replay keeps the recorded pace; headless it runs flat out.
        playback_ =
            &platform::replay::RecordingPlayback::install(engine, std::move(*replay_), !engine.headless());
        // A moved-from optional still counts as holding a value, so it is emptied by hand; from
        // here playback_ alone keeps replaying() true.
        replay_.reset();
    }
}

std::optional<std::string> RunRecording::finish(platform::Engine& engine) {
    if (capture_) {
        std::string why;
        if (!capture_->finish(engine, platform::Prefs::store().entries(), why)) return why;
    }
    if (playback_) {
        // Progress is compared only after a complete replay. One stopped early, say at frame 300
        // of 900, is logged and is no error, since its progress need not match the recorded end.
        const std::uint64_t recorded = playback_->recording().frames.size();
        // NOLINTNEXTLINE(bugprone-branch-clone): false positive, the branches log different texts
        if (!playback_->complete()) {
            platform::Log::info("Replay stopped at frame " + std::to_string(playback_->framesPlayed()) +
                                " of " + std::to_string(recorded));
        } else if (auto difference = playback_->divergence(platform::Prefs::store().entries())) {
            return "the replay went another way than the recorded run: " + *difference;
        } else {
            platform::Log::info("Replay of " + std::to_string(recorded) +
                                " frames ended with the progress the recorded run left");
        }
    }
    return std::nullopt;
}
