#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

// Runs this executable again (/proc/self/exe) with args, its environment
// less the variables named in overrides ("NAME=value") and plus those, and
// waits for it. Its standard output goes to *captured when given, else to
// ours. A child process measures what must not share a process with the rest
// of a benchmark: llvmpipe reads LP_NUM_THREADS once per process, and a
// resident size counts everything the process did before.
inline bool runSelf(const std::vector<std::string>& args, const std::vector<std::string>& overrides,
                    std::string* captured = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& o : overrides) {
            const std::size_t name = o.find('=') + 1;
            replaced = replaced || std::strncmp(*e, o.c_str(), name) == 0;
        }
        if (!replaced) env.emplace_back(*e);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {"/proc/self/exe"};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2] = {-1, -1};
    if (captured && ::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captured) {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (captured) {
        ::close(out[1]);
        char buf[256];
        for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;)
            captured->append(buf, std::size_t(n));
        ::close(out[0]);
    }
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
