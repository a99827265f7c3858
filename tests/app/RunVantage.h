#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the real executable as a player's shell would; standard output and
// error together.
struct VantageRun {
    int exitCode = -1;
    std::string output;

    // The first line that starts with prefix, without its newline; empty when none.
    std::string line(const std::string& prefix) const {
        for (std::size_t at = 0; at < output.size();) {
            const std::size_t end = std::min(output.find('\n', at), output.size());
            if (output.compare(at, prefix.size(), prefix) == 0) return output.substr(at, end - at);
            at = end + 1;
        }
        return {};
    }
};

inline VantageRun runVantage(const std::string& args, const std::string& environment = "") {
    const std::string command = environment + " " + std::string(VANTAGE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    VantageRun r;
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
