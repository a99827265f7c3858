#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The options of the vantage executable. parse() never writes anything: a
// wrong option or value comes back as a one-line error for main to print.
class CommandLine {
public:
    bool headless = false;
    bool help = false;
    bool autoplay = false;
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::int64_t frames = -1;
    std::optional<int> level;
    // "forest", "jungle" or "snow": how the hunt started by --level or
    // --autoplay is dressed.
    std::optional<std::string> environment;
    // The rifle (0 to 5) the hunt started by --level is played with.
    std::optional<int> rifle;
    std::optional<std::filesystem::path> screenshot;
    // Random player actions to play (MonkeyDriver).
    std::optional<std::uint64_t> monkey;
    // Write the run's inputs to a file / play a recorded run again.
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> dumpUi;
    // --ads off: no ad network is started and no ad is ever shown.
    bool ads = true;
    // The local ad networks' answer time (seconds) and share of requests filled.
    std::optional<double> adLatency;
    std::optional<double> adFill;

    // Fills the fields from argv; returns an error line, or nothing when all is well.
    std::optional<std::string> parse(const std::vector<std::string>& args);

    static std::string usage();
};
