#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace {

enum class Parsed { Ok, Wrong, TooLarge };

// A whole number in [min, max]; TooLarge for digits past what T holds.
template <class T>
Parsed parseNumber(const std::string& text, T& out, T min, T max) {
    if (text.empty()) return Parsed::Wrong;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range && ptr == end && text.front() != '-') return Parsed::TooLarge;
    if (ec != std::errc() || ptr != end || !(value >= min && value <= max)) return Parsed::Wrong;  // NaN too
    out = value;
    return Parsed::Ok;
}

// The error line of a whole-number option, or nothing when it was read.
template <class T>
std::optional<std::string> readCount(const char* option, const std::string& text, T& out, T min) {
    const T max = std::numeric_limits<T>::max();
    switch (parseNumber<T>(text, out, min, max)) {
        case Parsed::Ok:
            return std::nullopt;
        case Parsed::TooLarge:
            return std::string("option ") + option + ": '" + text + "' is too large (at most " +
                   std::to_string(max) + ")";
        case Parsed::Wrong:
            break;
    }
    return std::string("option ") + option + ": '" + text + "' is not a whole number of " +
           std::to_string(min) + " or more";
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
            if (auto error = readCount<std::uint64_t>("--seed", v, seed, 0)) return error;
            seedGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return "option --frames needs a number";
            if (auto error = readCount<std::int64_t>("--frames", v, frames, 1)) return error;
        } else if (a == "--level") {
            if (!value(v)) return "option --level needs a number";
            int l = 0;
            if (parseNumber<int>(v, l, 0, 40) != Parsed::Ok) {
                return "option --level: '" + v + "' is not a level from 0 to 40";
            }
            level = l;
        } else if (a == "--environment") {
            if (!value(v)) return "option --environment needs forest, jungle or snow";
            if (v != "forest" && v != "jungle" && v != "snow")
                return "option --environment: '" + v + "' is not forest, jungle or snow";
            environment = v;
        } else if (a == "--rifle") {
            if (!value(v)) return "option --rifle needs a number";
            int r = 0;
            if (parseNumber<int>(v, r, 0, 5) != Parsed::Ok) return "option --rifle: '" + v + "' is not a rifle from 0 to 5";
            rifle = r;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "option --screenshot needs a file name";
            screenshot = std::filesystem::path(v);
        } else if (a == "--monkey") {
            if (!value(v)) return "option --monkey needs a number";
            std::uint64_t n = 0;
            if (auto error = readCount<std::uint64_t>("--monkey", v, n, 1)) return error;
            monkey = n;
        } else if (a == "--dump-ui") {
            if (!value(v) || v.empty()) return "option --dump-ui needs a file name";
            dumpUi = std::filesystem::path(v);
        } else if (a == "--record" || a == "--replay") {
            if (!value(v) || v.empty()) return "option " + a + " needs a file name";
            (a == "--record" ? record : replay) = std::filesystem::path(v);
        } else if (a == "--ads") {
            if (!value(v)) return "option --ads needs on or off";
            if (v != "on" && v != "off") return "option --ads: '" + v + "' is not on or off";
            ads = v == "on";
        } else if (a == "--ad-latency") {
            double seconds = 0.0;
            if (!value(v)) return "option --ad-latency needs a number of seconds";
            if (parseNumber<double>(v, seconds, 0.0, 60.0) != Parsed::Ok)
                return "option --ad-latency: '" + v + "' is not a number of seconds from 0 to 60";
            adLatency = seconds;
        } else if (a == "--ad-fill") {
            double rate = 0.0;
            if (!value(v)) return "option --ad-fill needs a rate";
            if (parseNumber<double>(v, rate, 0.0, 1.0) != Parsed::Ok) return "option --ad-fill: '" + v + "' is not a rate from 0 to 1";
            adFill = rate;
        } else {
            return "unknown option '" + a + "' (see --help)";
        }
    }
    if (monkey && (record || replay)) return "option --monkey plays on its own; it takes no --record or --replay";
    if (replay) {
        // A replay takes the run's choices from its recording, and plays on a
        // copy of the progress it started from.
        if (record) return "options --record and --replay cannot be used together";
        if (seedGiven || level || autoplay || environment || rifle || !ads || adLatency || adFill)
            return "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording";
        if (dataDir) return "option --replay plays on the progress kept in the recording; it takes no --data-dir";
    }
    if (environment && !level && !autoplay)
        return "option --environment needs --level N or --autoplay (the menus choose it otherwise)";
    if (rifle && !level) return "option --rifle needs --level N (the armoury chooses it otherwise)";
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
           "  --rifle N           with --level: the rifle to hunt with (0 to 5, default 0)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      folder of the saved progress (default $XDG_DATA_HOME/vantage)\n"
           "  --screenshot FILE   write a PNG of frame N (with --frames N; fixed 1/60 s step)\n"
           "  --monkey N          play N random player actions (with --seed), checking the game's\n"
           "                      rules every frame; exit 1 when one breaks\n"
           "  --dump-ui FILE      write the visible widgets of the last frame as JSON lines (with --frames)\n"
           "  --record FILE       write the run's inputs, frame by frame, to FILE\n"
           "  --replay FILE       play a recorded run again, exactly (window or --headless)\n"
           "  --ads on|off        off: no ad network starts and no ad is shown (default on)\n"
           "  --ad-latency S      seconds the local ad networks take to answer (default 0.6)\n"
           "  --ad-fill R         share of ad requests the networks fill, 0 to 1 (default 1)\n"
           "  --help              show this text\n";
}
