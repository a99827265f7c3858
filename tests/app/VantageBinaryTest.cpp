// Runs the real executable as a player's shell would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunVantage.h"
#include "support/TempDir.h"

namespace {

TEST(VantageBinary, HeadlessRunLeavesAStoreAndExitsZero) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const VantageRun r = runVantage("--headless --frames 120 --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    EXPECT_NE(r.output.find("Vantage launch scene ready"), std::string::npos) << r.output;
}

TEST(VantageBinary, BadOptionExitsTwoWithOneLineAndWritesNothing) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const VantageRun r = runVantage("--frames x --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "vantage: option --frames: 'x' is not a whole number of 1 or more\n");
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
