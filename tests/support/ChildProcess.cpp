/*
 * Forks the test process, runs the body in the child and turns its wait status into an Outcome.
 * The public calls differ only in the two flags they pass to start. An Outcome with exited false
 * and signal 0 means that the fork or the wait failed.
 */
#include "support/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr uid_t kNobody = 65534;

ChildProcess::Outcome start(const std::function<int()>& body, bool unprivileged, bool noThreads) {
    // Text still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        // The group changes first, because after setuid the process may no longer change it.
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(120);
        if (noThreads) {
            const rlimit one{1, 1};
            if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(121);
        }
        // _exit skips the exit handlers and static destructors inherited from the test.
        _exit(body());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return {};
    }
    ChildProcess::Outcome outcome;
    outcome.exited = WIFEXITED(status);
    if (outcome.exited) outcome.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

}  // namespace

std::string ChildProcess::Outcome::describe() const {
    if (exited) return "exit code " + std::to_string(code);
    return "signal " + std::to_string(signal);
}

ChildProcess::Outcome ChildProcess::run(const std::function<int()>& body) {
    return start(body, false, false);
}

ChildProcess::Outcome ChildProcess::runWithoutThreads(const std::function<int()>& body) {
    return start(body, true, true);
}

ChildProcess::Outcome ChildProcess::runUnprivileged(const std::function<int()>& body) {
    return start(body, true, false);
}
