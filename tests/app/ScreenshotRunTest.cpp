// `vantage --screenshot FILE --frames N` as a shell runs it, in a window on a
// private X server: the picture of frame N, or one line and exit code 1.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/VantageProcess.h"
#include "support/XvfbServer.h"

extern char** environ;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;

    // Lines of ours: the audio library's own start-up chatter left out.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("ALSA lib", 0) == 0 || line.rfind("AL lib", 0) == 0) continue;
            out.push_back(line);
        }
        return out;
    }
    std::size_t count(const std::string& text) const {
        const auto all = lines();
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

class ScreenshotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        xvfb_ = XvfbServer::start(&error);
        ASSERT_TRUE(xvfb_) << error;
    }

    // Runs vantage with args; with interruptAfter, sends it SIGINT (as Ctrl-C
    // would) once that text has appeared in its output.
    RunResult vantage(std::vector<std::string> args, const std::string& interruptAfter = {}) {
        args.insert(args.begin(), VANTAGE_BINARY);
        args.push_back("--data-dir");
        args.push_back((dir_.path() / "data").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The leak checker of a sanitized build would report what the X and
        // GL libraries keep to the end and change the exit code.
        std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int pipeFds[2];
        RunResult run;
        if (::pipe(pipeFds) != 0) return run;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            return run;
        }
        bool interrupted = interruptAfter.empty();
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            run.output.append(buffer, static_cast<std::size_t>(n));
            if (!interrupted && run.output.find(interruptAfter) != std::string::npos) {
                ::kill(pid, SIGINT);
                interrupted = true;
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
};

TEST_F(ScreenshotRunTest, FrameNIsWrittenAsAPng) {
    const auto shot = dir_.path() / "shot.png";
    const RunResult r = vantage({"--screenshot", shot.string(), "--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_EQ(r.count("Screenshot written: " + shot.string()), 1u) << r.output;
}

// On a phone-sized screen the window fits it, shape kept: the whole game is
// drawn on the screen, never partly off it.
TEST_F(ScreenshotRunTest, OnAScreenSmallerThanTheWindowTheGameFitsTheScreen) {
    xvfb_.reset();
    std::string error;
    xvfb_ = XvfbServer::start(&error, 640, 360);
    ASSERT_TRUE(xvfb_) << error;
    const auto shot = dir_.path() / "small.png";
    const RunResult r = vantage({"--screenshot", shot.string(), "--frames", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto bigEndian = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 640) << "width";
    EXPECT_EQ(bigEndian(20), 360) << "height";
}

// The run steps 1/60 s a frame whatever the machine's speed: two runs of the
// driver playing show the very same picture of frame N.
TEST_F(ScreenshotRunTest, FrameNShowsTheSameMomentOnEveryRun) {
    std::vector<std::string> pictures;
    for (const char* name : {"first.png", "second.png"}) {
        const auto shot = dir_.path() / name;
        std::filesystem::remove_all(dir_.path() / "data");  // the same coins on the HUD
        const RunResult r =
            vantage({"--autoplay", "--level", "0", "--screenshot", shot.string(), "--frames", "60"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(shot, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Every way the picture may fail to reach the disk ends with one line that
// names the file, and exit code 1.
TEST_F(ScreenshotRunTest, APictureThatCannotBeWrittenIsOneLineAndExitOne) {
    struct Case {
        const char* name;
        std::filesystem::path target;
        std::string why;
    };
    std::filesystem::create_directories(dir_.path() / "folder");
    const std::vector<Case> cases = {
        {"to a folder", dir_.path() / "folder", "it is a folder"},
        {"into a missing folder", dir_.path() / "missing" / "shot.png", "there is no folder"},
        {"into a place nobody may write", "/proc/vantage-shot.png", ""},
        {"onto a full disk", "/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        const RunResult r = vantage({"--level", "0", "--screenshot", c.target.string(), "--frames", "3"});
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
        EXPECT_EQ(r.count(c.target.string()), 1u) << c.name << ": one line names the file\n" << r.output;
        EXPECT_EQ(r.count("not written to " + c.target.string() + ": " + c.why), 1u) << c.name << "\n"
                                                                                     << r.output;
        EXPECT_EQ(r.count("Screenshot written"), 0u) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing"));
}

TEST_F(ScreenshotRunTest, ARunThatEndsBeforeFrameNSaysSoAndExitsOne) {
    const auto shot = dir_.path() / "late.png";
    const RunResult r = vantage({"--level", "0", "--screenshot", shot.string(), "--frames", "100000"},
                                "game play ui handeler running");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.count("vantage: screenshot not written to " + shot.string() + ": the run ended at frame "),
              1u)
        << r.output;
    EXPECT_EQ(r.count(", before frame 100000"), 1u) << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// Where no thread can be started the software renderer, asked for none of
// its own, still draws the picture (it would wait for them forever).
TEST_F(ScreenshotRunTest, WithoutThreadsTheWindowStillDraws) {
    namespace fs = std::filesystem;
    const fs::path data = dir_.path() / "data";
    fs::create_directories(data);
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(data, fs::perms::all);
    const fs::path shot = dir_.path() / "no-threads.png";
    VantageProcess::Options noThreads;
    noThreads.withoutThreads = true;
    VantageProcess vantage(
        {"--level", "0", "--screenshot", shot.string(), "--frames", "3", "--data-dir", data.string()},
        noThreads);
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
    EXPECT_NE(vantage.output().find("Screenshot written: " + shot.string()), std::string::npos)
        << vantage.output();
}

}  // namespace
