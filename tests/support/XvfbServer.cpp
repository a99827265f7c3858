/*
 * Starts a private Xvfb, waits until it reports its display number, and points DISPLAY at it until
 * the object goes. start returns null with a message in error when the program is not found,
 * cannot be started or reports no number. The pid is kept in the object, whose destructor stops
 * the server, and in gServerPid for the signal handler, which therefore knows only the server
 * started last.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry means the current folder: "/a::/b" tries /a, then ".", then /b.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The server of this process, for the signal handler: a test that aborts
// (a failed sanitizer check) or is stopped must not leave Xvfb behind.
volatile pid_t gServerPid = -1;

// After stopping the server, the default action is restored and the signal raised again, so that
// the process still ends by that signal and its parent sees so.
void killServerAndDie(int sig) {
    if (gServerPid > 0) ::kill(gServerPid, SIGTERM);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void guardAgainstAbort() {
    for (int sig : {SIGABRT, SIGTERM, SIGINT}) std::signal(sig, killServerAndDie);
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(std::string* error, int width, int height) {
    const std::string exe = findOnPath("Xvfb");
    if (exe.empty()) {
        *error =
            "Xvfb not found on PATH: install the xvfb package (scripts/install-deps.sh) to run window tests";
        return nullptr;
    }
    int fds[2];
    // Close-on-exec keeps both pipe ends out of Xvfb; the copy made on descriptor 3 does not carry
    // the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // The child's fd 3 is the pipe's write end: Xvfb writes its display number there once it listens.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd the server picks a free display number itself, so runs side by side do not
    // collide.
    std::vector<std::string> args = {exe,    "-displayfd", "3",   "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawn returns the error number, so the message is made from rc and not from errno.
    if (rc != 0) {
        ::close(fds[0]);
        *error = "Xvfb could not be started: " + std::string(std::strerror(rc));
        return nullptr;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (;;) {
        // The 15000 ms limit holds for each byte awaited. If Xvfb dies early the pipe closes, as
        // the parent has closed its own write end, and the read below ends the loop at once.
        if (::poll(&p, 1, 15000) <= 0) break;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        // Digits gather up to the newline: "99" and a newline give display ":99".
        number += c;
    }
    ::close(fds[0]);
    // The child is stopped and also waited for, so that no zombie stays behind.
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        *error = "Xvfb did not report a display within 15 s";
        return nullptr;
    }
    std::unique_ptr<XvfbServer> server(new XvfbServer());
    server->pid_ = pid;
    gServerPid = pid;
    guardAgainstAbort();
    server->display_ = ":" + number;
    // hadDisplay_ tells an unset DISPLAY from an empty one, so that the destructor can restore
    // either.
    if (const char* old = std::getenv("DISPLAY")) {
        server->hadDisplay_ = true;
        server->previousDisplay_ = old;
    }
    ::setenv("DISPLAY", server->display_.c_str(), 1);
    return server;
}

XvfbServer::~XvfbServer() {
    // Cleared before the server is reaped, so that a signal arriving later cannot make the handler
    // kill a reused pid.
    gServerPid = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) {
        ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}
