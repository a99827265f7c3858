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

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StaticState.h"

extern char** environ;

namespace platform {
namespace {

std::mutex gMutex;
std::string gOpener = "xdg-open";
bool gLaunchWhenHeadless = false;
std::vector<pid_t> gChildren;
const StaticState::Registration kReset(&Shell::resetStatics);

// Collects openers that have exited; with block, waits for all of them.
void reap(bool block) {
    std::vector<pid_t> children;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        children.swap(gChildren);
    }
    std::vector<pid_t> running;
    for (pid_t pid : children) {
        int status = 0;
        pid_t r = 0;
        do {
            r = waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) running.push_back(pid);
    }
    std::lock_guard<std::mutex> lock(gMutex);
    gChildren.insert(gChildren.end(), running.begin(), running.end());
}

// For log lines: printable, bounded.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (text.size() > 200) out += "...";
    return out;
}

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
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.front() != '-' && host.front() != ':' && host.front() != '@';
}

Shell::Result Shell::openUrl(std::string_view url) {
    reap(false);
    if (!isAllowedUrl(url)) {
        Log::error("shell: refused to open \"" + printable(url) + "\": only http and https addresses are opened");
        return Result::Refused;
    }
    const std::string address(url);
    std::string opener;
    bool launch = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        opener = gOpener;
        const Engine* engine = Engine::currentOrNull();
        launch = gLaunchWhenHeadless || (engine != nullptr && !engine->headless());
    }
    if (!launch) {
        Log::info("shell: open " + address);
        return Result::Logged;
    }

    // The address is one argv entry of the opener, started directly: no shell
    // parses it. The opener reads nothing from our standard input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char> program(opener.begin(), opener.end());
    program.push_back('\0');
    std::vector<char> argument(address.begin(), address.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::error("shell: cannot start " + printable(opener) + " to open " + address + ": " + std::strerror(error));
        return Result::LaunchFailed;
    }
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gChildren.push_back(pid);
    }
    Log::info("shell: opening " + address);
    return Result::Launched;
}

void Shell::setOpener(std::string program) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = program.empty() ? "xdg-open" : std::move(program);
}

void Shell::setLaunchWhenHeadless(bool launch) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLaunchWhenHeadless = launch;
}

void Shell::waitForLaunches() { reap(true); }

void Shell::resetStatics() {
    reap(true);
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = "xdg-open";
    gLaunchWhenHeadless = false;
}

}  // namespace platform
