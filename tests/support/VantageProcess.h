#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The real vantage executable, started as a player's shell would, with its
// standard output and error read back (merged, line by line).
class VantageProcess {
public:
    struct Options {
        // "NAME=value" to set, "NAME" alone to unset.
        std::vector<std::string> environment;
        // Run as the unprivileged user nobody when the test runs as root.
        bool unprivileged = false;
        // Standard output goes here instead of the pipe ("/dev/full").
        std::string standardOutput;
        // Under a limit of one process for its user, so that no thread can be
        // started (as nobody when the test runs as root; a sanitized build's
        // leak check, which needs a thread, is left out).
        bool withoutThreads = false;
    };

    VantageProcess(const std::vector<std::string>& args, const Options& options);
    explicit VantageProcess(const std::vector<std::string>& args) : VantageProcess(args, Options{}) {}
    ~VantageProcess();
    VantageProcess(const VantageProcess&) = delete;
    VantageProcess& operator=(const VantageProcess&) = delete;

    // Reads lines until one starts with prefix (true) or the output ends.
    bool waitForLine(std::string_view prefix);
    void signal(int sig);
    // Reads the rest of the output and waits for the end; the exit code, or
    // 128 + the signal that ended the process.
    int finish();

    // Everything read so far.
    const std::string& output() const { return output_; }
    std::vector<std::string> lines() const;

private:
    bool readLine(std::string& line);

    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::string output_;
    int status_ = -1;
};
