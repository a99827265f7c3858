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
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dumpUi;

    // Fills the fields from argv; returns an error line, or nothing when all is well.
    std::optional<std::string> parse(const std::vector<std::string>& args);

    static std::string usage();
};
