#pragma once

#include <functional>
#include <string>

// Runs a piece of a test in a forked child and reports how it ended, for
// faults that end or change a process: a kill, a refused thread, another
// user's rights. The child runs body and exits with what it returns (0 =
// as expected); it never returns into the test.
struct ChildProcess {
    struct Outcome {
        bool exited = false;
        int code = -1;   // exit code when exited
        int signal = 0;  // the signal that ended it otherwise
        std::string describe() const;
    };

    // Plain child.
    static Outcome run(const std::function<int()>& body);
    // A child that the system refuses every new thread: it runs as a user
    // of its own (nobody, when the test runs as root, whom process limits
    // bind) with a limit of one process, so std::thread throws as under a
    // low memory or process limit.
    static Outcome runWithoutThreads(const std::function<int()>& body);
    // A child running as the unprivileged user nobody (when the test runs
    // as root), so that file modes bind it; files it must reach need modes
    // that let others in.
    static Outcome runUnprivileged(const std::function<int()>& body);
};
