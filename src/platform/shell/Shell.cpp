/*
 * Addresses are checked, then either logged or handed to a separately started opener process.
 * openUrl() first collects openers that have exited, validates the address, copies the settings
 * under the lock and records the new process id. One mutex guards the opener name, the headless
 * flag and the list of process ids; it is not held while waiting for or starting a process.
 */
#include "platform/shell/Shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

extern char** environ;

namespace platform {
namespace {

std::mutex gMutex;
std::string gOpener = "xdg-open";
bool gLaunchWhenHeadless = false;
std::vector<pid_t> gChildren;
// Defined after the variables it resets, so they are constructed before the registration is made.
const StaticState::Registration kReset(&Shell::resetStatics);

// Collects openers that have exited; with block, waits for all of them.
void reap(bool block) {
    std::vector<pid_t> children;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Taking the whole list out lets a blocking wait run without the mutex, so other threads
        // can still call openUrl().
        children.swap(gChildren);
    }
    std::vector<pid_t> running;
    for (pid_t pid : children) {
        int status = 0;
        pid_t r = 0;
        // A signal can interrupt waitpid before it has a result, so EINTR means try again.
        do {
            r = waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Zero comes back only with WNOHANG, for a child still running. A collected child or an
        // error drops the id from the list.
        if (r == 0) running.push_back(pid);
    }
    std::lock_guard<std::mutex> lock(gMutex);
    // Appended rather than assigned, because another thread may have recorded a new child since
    // the swap.
    gChildren.insert(gChildren.end(), running.begin(), running.end());
}

constexpr std::size_t kLoggedLength = 80;

// For log lines: printable ASCII, bounded.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kLoggedLength)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u > 0x7E) ? '?' : c;
    }
    // A text of 80 characters stays whole; one of 81 becomes its first 80 and the dots.
    if (text.size() > kLoggedLength) out += "...";
    return out;
}

// An accepted address as the log shows it: no query or fragment (they may
// carry identifiers), at most kLoggedLength characters.
std::string shortened(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    std::string out = printable(url.substr(0, cut));
    // When the part before the query was itself cut, out is 83 characters long and already ends in
    // dots, so no second marker is added. A short path such as /p?id=7 ends as /p?... in the log.
    if (cut != std::string_view::npos && out.size() <= kLoggedLength) out += "?...";
    return out;
}

bool hostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// host[:port], the host a name or a bracketed IPv6 address: no user-info, no
// backslash or anything else a browser could read as a different host.
bool validAuthority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        // The shortest accepted form is [::], whose closing bracket is at index 3. The content is
        // checked by character set, not parsed as an IPv6 address.
        if (close == std::string_view::npos || close < 3) return false;
        for (char c : host.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        port = host.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            // The port keeps its colon here, so that "host:" with nothing after it is told apart
            // from no port at all and refused below.
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty() || host.front() == '-' || host.front() == '.') return false;
        // An @ is not a host character, which refuses "user@host". With "user:pass@host" the split
        // at the first colon puts "pass@host" into the port, which fails the length check.
        if (!std::all_of(host.begin(), host.end(), hostCharacter)) return false;
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        // At most five digits reach std::stoi, so it cannot overflow or throw; 65535 passes and
        // 65536 is refused.
        if (port.empty() || port.size() > 5) return false;
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        if (std::stoi(std::string(port)) > 65535) return false;
    }
    return true;
}

// The prefix must be given in lower case, since only the text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Shell::isAllowedUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    // Printable ASCII only: no spaces, controls or bytes of other encodings.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    // Without a path, query or fragment the authority is the whole rest. A backslash passes the
    // loop above but does not end the authority, so one placed before the first slash fails the
    // host check.
    return validAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

Shell::Result Shell::openUrl(std::string_view url) {
    // Done before anything else, so even a refused address clears exited openers that would
    // otherwise remain as zombies.
    reap(false);
    if (!isAllowedUrl(url)) {
        Log::error("shell: refused to open \"" + printable(url) +
                   "\": only plain http and https addresses are opened");
        return Result::Refused;
    }
    const std::string address(url);
    std::string opener;
    bool launch = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        opener = gOpener;
        const Engine* engine = Engine::currentOrNull();
        // With no current engine the address is just logged, unless launching was switched on.
        launch = gLaunchWhenHeadless || (engine != nullptr && !engine->headless());
    }
    if (!launch) {
        Log::info("shell: open " + shortened(address));
        return Result::Logged;
    }

    // The address is one argv entry of the opener, started directly: no shell
    // parses it. The opener reads nothing from our standard input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawnp takes pointers to non-const characters, so both strings are copied into
    // writable buffers with their own terminators. These must outlive the call.
    std::vector<char> program(opener.begin(), opener.end());
    program.push_back('\0');
    std::vector<char> argument(address.begin(), address.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from that value and
    // not from errno.
    if (error != 0) {
        Log::error("shell: cannot start " + printable(opener) + " to open " + shortened(address) + ": " +
                   std::strerror(error));
        return Result::LaunchFailed;
    }
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gChildren.push_back(pid);
    }
    Log::info("shell: opening " + shortened(address));
    return Result::Launched;
}

void Shell::setOpener(std::string program) {
    std::lock_guard<std::mutex> lock(gMutex);
    // An empty name restores the default opener.
    gOpener = program.empty() ? "xdg-open" : std::move(program);
}

void Shell::setLaunchWhenHeadless(bool launch) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLaunchWhenHeadless = launch;
}

void Shell::waitForLaunches() { reap(true); }

void Shell::resetStatics() {
    // Must come before the lock: reap() takes gMutex itself, and std::mutex is not recursive.
    reap(true);
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = "xdg-open";
    gLaunchWhenHeadless = false;
}

}  // namespace platform
