/*
 * Turns the argument strings into the fields of CommandLine and refuses what does not fit. parse()
 * walks the list once, storing each option as it is read, and checks combinations only after the
 * walk, so the order of the options on the line does not matter. Numbers go through parseNumber(),
 * which writes its result only on success; readCount() wraps it for options whose sole limits are
 * a minimum and the size of the type. The first error ends the reading and travels back as text.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace {

// TooLarge is kept apart from Wrong for the sake of readCount()'s message; the callers with a
// fixed range treat both alike as "not Ok".
enum class Parsed { Ok, Wrong, TooLarge };

// A whole number in [min, max]; TooLarge for digits past what T holds.
template <class T>
Parsed parseNumber(const std::string& text, T& out, T min, T max) {
    if (text.empty()) return Parsed::Wrong;
    T value{};
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading blanks or plus sign. It stops at the
    // first character it cannot use, so "12x" leaves ptr on the x, which the checks below refuse.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // On overflow ptr still moves past the digits, so ptr == end tells a pure number that is too
    // big from one with junk behind it. A huge negative number is Wrong, since "too large" would
    // mislead.
    if (ec == std::errc::result_out_of_range && ptr == end && text.front() != '-') return Parsed::TooLarge;
    // A number that fits T but lies outside the range ends here too: 41 for a level is Wrong, not
    // TooLarge.
    if (ec != std::errc() || ptr != end || !(value >= min && value <= max)) return Parsed::Wrong;  // NaN too
    // Reached only with a good value, so after a failure the caller's variable still holds what it
    // had.
    out = value;
    return Parsed::Ok;
}

// The error line of a whole-number option, or nothing when it was read.
template <class T>
std::optional<std::string> readCount(const char* option, const std::string& text, T& out, T min) {
    // With the type's own maximum as the upper bound, a value that fits can only fail for being
    // below min. For --seed, 18446744073709551616 is one past the limit and gets the "too large"
    // line; --frames 0 gets "not a whole number of 1 or more".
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

// Expects the arguments without the program's name, because reading starts at index 0 and an
// unknown word is an error. An option given twice keeps its last value. Options read before a
// failing one stay stored, so the fields are complete only when nothing is returned.
std::optional<std::string> CommandLine::parse(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken even when it starts with dashes: "--seed --headless"
        // complains that '--headless' is not a whole number. At the end of the list it returns
        // false and leaves i alone.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted here; reading goes on, so a wrong option after --help still returns an
            // error.
            help = true;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--data-dir") {
            // A missing value and an empty one get the same answer.
            if (!value(v) || v.empty()) return "option --data-dir needs a folder";
            dataDir = std::filesystem::path(v);
        } else if (a == "--seed") {
            if (!value(v)) return "option --seed needs a number";
            if (auto error = readCount<std::uint64_t>("--seed", v, seed, 0)) return error;
            // The seed has a default of 1, so its value alone cannot show whether --seed was
            // given; the replay check below needs to know.
            seedGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return "option --frames needs a number";
            // The minimum of 1 keeps the field's default of -1 free to mean that no --frames was
            // given, which GameApp tests with frames < 0.
            if (auto error = readCount<std::int64_t>("--frames", v, frames, 1)) return error;
        } else if (a == "--level") {
            if (!value(v)) return "option --level needs a number";
            // Read into a local first, so that level is filled only by a valid number. Level 0 is
            // a real choice, which is why later checks ask whether level is set, not whether it is
            // nonzero.
            int l = 0;
            if (parseNumber<int>(v, l, 0, 40) != Parsed::Ok) {
                return "option --level: '" + v + "' is not a level from 0 to 40";
            }
            level = l;
        } else if (a == "--environment") {
            if (!value(v)) return "option --environment needs forest, jungle or snow";
            // The match is exact, capitals included, and GameApp compares against the same three
            // words; a new environment has to be added in both places.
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
            // The two options share one branch: a still names the option itself after value() has
            // moved i on, so it serves both the error text and the choice of field.
            if (!value(v) || v.empty()) return "option " + a + " needs a file name";
            (a == "--record" ? record : replay) = std::filesystem::path(v);
        } else if (a == "--ads") {
            if (!value(v)) return "option --ads needs on or off";
            if (v != "on" && v != "off") return "option --ads: '" + v + "' is not on or off";
            // Anything but the two words has been refused above, so false here can only mean
            // "off".
            ads = v == "on";
        } else if (a == "--ad-latency") {
            double seconds = 0.0;
            if (!value(v)) return "option --ad-latency needs a number of seconds";
            // Fractions and exponents are read as well, and both ends count: 0, 0.6 and 60 pass,
            // while 60.5 and "inf" do not.
            if (parseNumber<double>(v, seconds, 0.0, 60.0) != Parsed::Ok)
                return "option --ad-latency: '" + v + "' is not a number of seconds from 0 to 60";
            adLatency = seconds;
        } else if (a == "--ad-fill") {
            double rate = 0.0;
            if (!value(v)) return "option --ad-fill needs a rate";
            if (parseNumber<double>(v, rate, 0.0, 1.0) != Parsed::Ok) return "option --ad-fill: '" + v + "' is not a rate from 0 to 1";
            adFill = rate;
        } else {
            // Names are compared whole and values are separate arguments, so "--seed=5" ends here,
            // as does any stray word.
            return "unknown option '" + a + "' (see --help)";
        }
    }
    // From here on the checks look at pairs of options, which needs the complete list.
    if (monkey && (record || replay)) return "option --monkey plays on its own; it takes no --record or --replay";
    if (replay) {
        // A replay takes the run's choices from its recording, and plays on a
        // copy of the progress it started from.
        if (record) return "options --record and --replay cannot be used together";
        // The optionals are tested for being set, so --level 0 or --ad-fill 0 is refused as well.
        // The ads field shows only "off"; --ads on equals the default and passes.
        if (seedGiven || level || autoplay || environment || rifle || !ads || adLatency || adFill)
            return "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording";
        if (dataDir) return "option --replay plays on the progress kept in the recording; it takes no --data-dir";
    }
    // With a level the choice dresses that hunt directly, and with --autoplay alone it is handed
    // to the menu player; with neither, nothing would use it.
    if (environment && !level && !autoplay)
        return "option --environment needs --level N or --autoplay (the menus choose it otherwise)";
    // Stricter than the environment: --autoplay alone is not enough, since the rifle is then
    // picked in the armoury.
    if (rifle && !level) return "option --rifle needs --level N (the armoury chooses it otherwise)";
    return std::nullopt;
}

// The adjacent literals join into one string. Ranges and defaults are written out by hand, so a
// changed limit in parse(), such as 40 for the level or 60 for the latency, or a changed default
// seed, must be changed here too.
std::string CommandLine::usage() {
    // The same text stands in the README's "Running" section.
    return "usage: vantage [options]\n"
           "  --headless          no window and no sound device; fixed frame step of 1/60 s\n"
           "  --seed N            seed of the random source (default 1): a headless run repeats exactly\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      folder of the saved progress (default $XDG_DATA_HOME/vantage,\n"
           "                      else ~/.local/share/vantage)\n"
           "  --level N           start the hunt at level N (0 to 40), rifle 0, without the\n"
           "                      menus; without it the game starts at the launch scene\n"
           "  --rifle N           with --level: hunt with rifle N (0 to 5) instead of rifle 0\n"
           "  --environment E     with --level: dress the hunt as forest (the default), jungle\n"
           "                      or snow, as the level selection's choice does; with\n"
           "                      --autoplay alone: the environment the driver picks in the\n"
           "                      menus whenever it is unlocked there. The hunt's own unlock\n"
           "                      rules still apply, so snow shows only once a level from 14\n"
           "                      on has been started with this data folder (until then the\n"
           "                      forest stays)\n"
           "  --autoplay          the built-in driver plays as a player would; with --level N\n"
           "                      it ends after that level's outcome and prints one summary line\n"
           "                      (level, outcome, kills, shots fired, hits, follow shots, coins,\n"
           "                      game seconds, countdown seconds left); without --level it\n"
           "                      starts at the launch scene, accepts the notice and picks\n"
           "                      level after level through the menus (mission, level,\n"
           "                      environment, armoury, Start), coming back with Home after\n"
           "                      each outcome; in the armoury it buys the next rifle once\n"
           "                      the balance covers it, looks a new rifle over and takes\n"
           "                      the best one it owns\n"
           "  --screenshot FILE   with --frames N: write a PNG of frame N and exit (needs a\n"
           "                      window: under xvfb-run when there is no display); the run\n"
           "                      uses the fixed 1/60 s step, so frame N shows the same moment\n"
           "                      on every machine; a picture that cannot be written, or a\n"
           "                      run that ends before frame N, ends with one line and exit\n"
           "                      code 1\n"
           "  --dump-ui FILE      with --frames N: write the widgets shown at frame N, one JSON\n"
           "                      object a line (name, text, x, y, w, h in screen pixels, usable)\n"
           "  --record FILE       write the run to FILE as it is played: the seed, the level,\n"
           "                      environment, rifle and autoplay, the saved progress it starts\n"
           "                      from, then every frame's real step, screen size and raw input\n"
           "                      (300 s are some 40 KB headless, 100 KB from a window at 60\n"
           "                      frames a second), and the progress it ends with\n"
           "  --replay FILE       play a recorded run again, in the window (at its pace) or\n"
           "                      --headless (flat out), with the same kills, coins, outcome and\n"
           "                      summary lines; it plays on a copy of the recorded progress, so\n"
           "                      nothing is saved, and ends with exit 1 and one line if it does\n"
           "                      not leave the progress the recorded run left. With --frames N\n"
           "                      and --screenshot it pictures frame N of the recorded run. A file\n"
           "                      of another version, damaged or cut short is refused with one\n"
           "                      line and exit 2\n"
           "  --ads on|off        off: no ad network starts and no ad is ever shown (default on)\n"
           "  --ad-latency S      seconds the local ad networks take to answer (0 to 60, default 0.6)\n"
           "  --ad-fill R         share of ad requests they fill (0 to 1, default 1)\n"
           "  --monkey N          play N random player actions (taps on whatever can be\n"
           "                      pressed, drags, keys, wheel, pauses, window resizes, quit\n"
           "                      requests it answers \"no\") from the first scene (or the\n"
           "                      hunt with --level), checking the rules of play before\n"
           "                      every frame; prints one summary line, exit 1 when a rule\n"
           "                      broke (with the actions that led there)\n"
           "  --help              show this text\n";
}
