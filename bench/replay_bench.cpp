// Recordings: the size of a recorded 300 s run (the autoplay through the
// menus and five hunts), what recording and replaying cost a whole run, and
// the writer's cost per frame against plain stdio writing the same bytes.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/replay/RecordingFormat.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"

namespace fs = std::filesystem;
using platform::replay::Recording;

namespace {

constexpr int kFrames = 18000;  // 300 s of the headless 1/60 s step

// Each run starts from the process-wide state of a fresh process.
int runGame(const std::vector<std::string>& args) {
    platform::StaticState::resetAll();
    CommandLine options;
    if (auto error = options.parse(args)) {
        std::fprintf(stderr, "bench_replay: %s\n", error->c_str());
        std::exit(1);
    }
    return GameApp::run(options);
}

double seconds(const std::vector<std::string>& args) {
    return medianSeconds(3, [&] {
        if (runGame(args) != 0) {
            std::fprintf(stderr, "bench_replay: a run failed\n");
            std::exit(1);
        }
    });
}

}  // namespace

int main() {
    platform::Log::setEcho(false);
    const fs::path dir = fs::temp_directory_path() / ("vantage-bench-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "run.vrec").string();
    auto run = [&](const char* data, std::vector<std::string> extra) {
        fs::remove_all(dir / data);
        std::vector<std::string> args = {"--headless", "--autoplay",         "--seed",
                                         "1",          "--frames",           std::to_string(kFrames),
                                         "--data-dir", (dir / data).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // The data folder is made afresh for every repeat: each run starts alike.
    const double plain = medianSeconds(3, [&] { runGame(run("plain", {})); });
    const double recorded = medianSeconds(3, [&] { runGame(run("recorded", {"--record", file})); });
    const double replayed = seconds({"--headless", "--replay", file});

    std::string why;
    const auto recording = platform::replay::RecordingReader::read(file, why);
    if (!recording) {
        std::fprintf(stderr, "bench_replay: %s\n", why.c_str());
        return 1;
    }
    const auto bytes = fs::file_size(file);

    // The writer per frame against fwrite of bytes already encoded.
    const fs::path copy = dir / "copy.vrec";
    const double writer = medianSeconds(5, [&] {
        auto w = platform::replay::RecordingWriter::create(copy, why);
        w->header(recording->header);
        for (const auto& frame : recording->frames) w->frame(frame);
        w->finish(recording->ending, why);
    });
    std::vector<char> raw(bytes);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    const std::size_t got = std::fread(raw.data(), 1, raw.size(), in);
    std::fclose(in);
    const double stdio = medianSeconds(5, [&] {
        std::FILE* out = std::fopen(copy.c_str(), "wb");
        std::fwrite(raw.data(), 1, got, out);
        std::fclose(out);
    });
    const double frames = static_cast<double>(recording->frames.size());
    fs::remove_all(dir);

    std::printf("figure: recording_300s_bytes %ju B\n", static_cast<std::uintmax_t>(bytes));
    std::printf("figure: recording_bytes_per_frame %.2f B\n", static_cast<double>(bytes) / frames);
    std::printf("figure: record_over_plain_run %.3f\n", recorded / plain);
    std::printf("figure: replay_over_plain_run %.3f\n", replayed / plain);
    std::printf("figure: recording_write_ns_per_frame %.1f ns\n", writer / frames * 1e9);
    std::printf("figure: stdio_write_ns_per_frame %.1f ns\n", stdio / frames * 1e9);
    std::printf("figure: plain_run_300s_s %.3f s\n", plain);
    return 0;
}
