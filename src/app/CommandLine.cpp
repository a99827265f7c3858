#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<std::string> CommandLine::parse(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return "option --data-dir needs a folder";
            dataDir = std::filesystem::path(v);
        } else if (a == "--seed") {
            if (!value(v)) return "option --seed needs a number";
            if (!parseNumber<std::uint64_t>(v, seed, 0, std::numeric_limits<std::uint64_t>::max()))
                return "option --seed: '" + v + "' is not a whole number of 0 or more";
            seedGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return "option --frames needs a number";
            if (!parseNumber<std::int64_t>(v, frames, 1, std::numeric_limits<std::int64_t>::max()))
                return "option --frames: '" + v + "' is not a whole number of 1 or more";
        } else if (a == "--level") {
            if (!value(v)) return "option --level needs a number";
            int l = 0;
            if (!parseNumber<int>(v, l, 0, 40)) return "option --level: '" + v + "' is not a level from 0 to 40";
            level = l;
        } else if (a == "--environment") {
            if (!value(v)) return "option --environment needs forest, jungle or snow";
            if (v != "forest" && v != "jungle" && v != "snow")
                return "option --environment: '" + v + "' is not forest, jungle or snow";
            environment = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "option --screenshot needs a file name";
            screenshot = std::filesystem::path(v);
        } else if (a == "--dump-ui") {
            if (!value(v) || v.empty()) return "option --dump-ui needs a file name";
            dumpUi = std::filesystem::path(v);
        } else {
            return "unknown option '" + a + "' (see --help)";
        }
    }
    if (environment && !level && !autoplay)
        return "option --environment needs --level N or --autoplay (the menus choose it otherwise)";
    return std::nullopt;
}

std::string CommandLine::usage() {
    return "usage: vantage [options]\n"
           "  --headless          run without window or sound device (fixed frame step)\n"
           "  --autoplay          let the built-in driver play as a player would\n"
           "  --level N           start the hunt directly at level N (0 to 40)\n"
           "  --environment E     with --level or --autoplay: dress the hunt as forest (the default),\n"
           "                      jungle or snow, as the level selection's choice does; the hunt's own\n"
           "                      unlock rules still apply, so snow shows only once a level from 14 on\n"
           "                      has been started with this data folder (else the forest stays)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      folder of the saved progress (default $XDG_DATA_HOME/vantage)\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
           "  --dump-ui FILE      write the visible widgets of the last frame as JSON lines (with --frames)\n"
           "  --help              show this text\n";
}
