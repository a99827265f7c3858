#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens web and store pages in the desktop's browser. Only absolute http://
// and https:// addresses of printable ASCII are accepted, whose host is a
// plain name or a bracketed IPv6 address with an optional port: no user-info
// ("user:pass@"), backslashes, spaces, control or non-ASCII characters.
// Anything else is refused with one log line. An accepted address is passed
// as the single argument of the opener program (xdg-open by default), started
// directly with posix_spawnp: no shell ever sees it. The log shows addresses
// shortened: without query or fragment, at most 80 characters.
// Headless runs only log the address, unless launching was switched on.
class Shell {
public:
    enum class Result { Refused, Logged, Launched, LaunchFailed };

    static Result openUrl(std::string_view url);
    static bool isAllowedUrl(std::string_view url);

    // The program run for an accepted address, looked up on PATH when it has
    // no slash. Tests point it at a recorder.
    static void setOpener(std::string program);
    // Launch even when the engine is headless (or no engine runs).
    static void setLaunchWhenHeadless(bool launch);
    // Waits for every opener started so far to exit (their exit is otherwise
    // collected on the next openUrl).
    static void waitForLaunches();
    static void resetStatics();
};

}  // namespace platform
