// Runs the real executable and reads what a session leaves in its data folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// Starts the built executable through the shell and judges a session from outside, by its console
// text and the analytics file in its data folder. run merges both output streams and expects exit
// status 0. The file is read only after run has returned, when the process has ended and its last
// event can be there. Each session gets a fresh TempDir, so events of one run never count in
// another.
std::string run(const std::string& args) {
    const std::string command = std::string(VANTAGE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << out;
    return out;
}

// Cuts each line just before its time field, which is why the expected strings lack the closing
// brace. A line without that field stays whole, and a file that cannot be opened gives an empty
// list.
std::vector<std::string> events(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(0, line.find(",\"time\":")));
    return out;
}

TEST(Session, TheAnalyticsFileHoldsTheSessionsStartAndLengthWhenTheFrameLimitEndsIt) {
    TempDir dir;
    const std::string out = run("--headless --frames 120 --data-dir " + dir.path().string());
    EXPECT_EQ(events(dir.path() / "analytics.jsonl"),
              (std::vector<std::string>{R"({"event":"session_start","parameters":{})",
                                        R"({"event":"session_length","parameters":{"Seconds":2})"}));
    EXPECT_NE(out.find("[info] Session length is 2 seconds : Ok"), std::string::npos) << out;
}

// One autoplayed level, with and without ads: the same play, the level's
// events, and ad traffic only when ads are on.
TEST(Session, AnAutoplayedLevelRecordsItsEventsAndAdsOffRequestsNoAd) {
    for (const bool ads : {true, false}) {
        TempDir dir;
        const std::string out = run("--headless --autoplay --level 0 --ads " +
                                    std::string(ads ? "on" : "off") + " --data-dir " + dir.path().string());
        const std::vector<std::string> e = events(dir.path() / "analytics.jsonl");
        // Ends the test on a wrong count, since the checks below index up to e[3].
        ASSERT_EQ(e.size(), 4u) << out;
        EXPECT_EQ(e[1], R"({"event":"level_start0","parameters":{})");
        // With start position 0, rfind can match only at the front, so this tests a prefix and
        // leaves the coin amount open.
        EXPECT_EQ(e[2].rfind(R"({"event":"level_win","parameters":{"Level":0,"Coin: ":)", 0), 0u) << e[2];
        EXPECT_EQ(e[3].rfind(R"({"event":"session_length","parameters":{"Seconds":)", 0), 0u) << e[3];
        EXPECT_EQ(out.find("Vexil Ads initialization Completed") != std::string::npos, ads) << out;
        EXPECT_EQ(out.find("Loading the interstitial ad.") != std::string::npos, ads) << out;
        EXPECT_EQ(out.find("[info] Ads are off for this run") != std::string::npos, !ads) << out;
        EXPECT_NE(out.find("autoplay: level 0 success"), std::string::npos) << out;
    }
}

}  // namespace
