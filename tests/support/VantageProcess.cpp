/*
 * Starts the executable in a forked child whose standard error, and standard output unless
 * redirected, feed one pipe. Reading lines from it also fills output_, which lines splits again
 * later. finish drains the pipe, reaps the child and keeps the result in status_; while that is
 * negative the child counts as not reaped, which signal and the destructor go by.
 */
#include "support/VantageProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#ifndef VANTAGE_BINARY
#error "VANTAGE_BINARY names the executable under test"
#endif

VantageProcess::VantageProcess(const std::vector<std::string>& args, const Options& options) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        if (options.standardOutput.empty()) {
            dup2(pipeFds[1], STDOUT_FILENO);
        } else {
            const int out = open(options.standardOutput.c_str(), O_WRONLY);
            // Codes 124 to 127 tell set-up failures apart: process limit, user change, output file
            // and exec.
            if (out < 0) _exit(126);
            dup2(out, STDOUT_FILENO);
        }
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const std::string& setting : options.environment) {
            // Split at the first equals sign, so "A=b=c" sets A to "b=c".
            const std::size_t eq = setting.find('=');
            if (eq == std::string::npos) {
                unsetenv(setting.c_str());
            } else {
                setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
            }
        }
        constexpr uid_t kNobody = 65534;
        const bool unprivileged = options.unprivileged || options.withoutThreads;
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
        if (options.withoutThreads) {
            const char* asan = std::getenv("ASAN_OPTIONS");
            // Appended last, so that it overrides an earlier detect_leaks in the same variable.
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            const rlimit one{1, 1};
            if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(124);
        }
        std::vector<char*> argv;
        std::string program = VANTAGE_BINARY;
        argv.push_back(program.data());
        // execv takes pointers to non-const characters, so the arguments are copied into strings
        // that live until the call.
        std::vector<std::string> copies(args);
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // If the parent kept this end open, reading would never reach the end of the output.
    close(pipeFds[1]);
    out_ = fdopen(pipeFds[0], "r");
}

VantageProcess::~VantageProcess() {
    // Killed first, as finish would otherwise read until the process ended by itself.
    if (status_ < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        finish();
    }
    if (out_) std::fclose(out_);
}

// The newline goes into output_ but not into line. An empty line still returns true, and so does a
// last line without a newline.
bool VantageProcess::readLine(std::string& line) {
    line.clear();
    if (!out_) return false;
    int c = 0;
    while ((c = std::fgetc(out_)) != EOF) {
        output_ += static_cast<char>(c);
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

bool VantageProcess::waitForLine(std::string_view prefix) {
    std::string line;
    while (readLine(line)) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void VantageProcess::signal(int sig) {
    // Once reaped, the pid may belong to another process.
    if (pid_ > 0 && status_ < 0) kill(pid_, sig);
}

int VantageProcess::finish() {
    if (status_ >= 0) return status_;
    // Drained before the wait: a child blocked on a full pipe would never exit.
    std::string line;
    while (readLine(line)) {
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return status_ = 255;
    }
    // A process ended by SIGKILL, signal 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

std::vector<std::string> VantageProcess::lines() const {
    std::vector<std::string> out;
    std::istringstream in(output_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
