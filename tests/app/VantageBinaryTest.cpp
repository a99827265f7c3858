// Runs the real executable as a player's shell would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result runVantage(const std::string& args) {
    const std::string command = std::string(VANTAGE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Result r{-1, {}};
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(VantageBinary, HeadlessRunLeavesAStoreAndExitsZero) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const Result r = runVantage("--headless --frames 120 --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    EXPECT_NE(r.output.find("Vantage launch scene ready"), std::string::npos) << r.output;
}

TEST(VantageBinary, BadOptionExitsTwoWithOneLineAndWritesNothing) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const Result r = runVantage("--frames x --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "vantage: option --frames: 'x' is not a whole number of 1 or more\n");
    EXPECT_FALSE(std::filesystem::exists(data));
}

// The hunt's creation logs "True" when it dresses the hunt as jungle.
TEST(VantageBinary, EnvironmentChoosesTheHuntsDressAsTheLevelSelectionWould) {
    struct Case {
        const char* environment;
        bool jungle;
    };
    for (const Case c : {Case{"jungle", true}, Case{"forest", false}, Case{"snow", false}}) {
        TempDir dir;
        const Result r = runVantage(std::string("--headless --level 3 --frames 3 --environment ") + c.environment +
                                    " --data-dir " + (dir.path() / "data").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[info] True\n") != std::string::npos, c.jungle) << c.environment << "\n" << r.output;
    }
}

}  // namespace
