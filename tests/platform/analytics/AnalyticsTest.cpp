/*
 * Sends events through the static analytics service and reads the file back to check what was
 * recorded and what each send returned. The service is shared by the whole process, so the fixture
 * starts it on a file in a temporary folder before a test and resets it afterwards. Tests compare
 * whole lines once the time, which differs on each run, has been checked for its form and cut out.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "support/TempDir.h"

using platform::analytics::Analytics;
using platform::analytics::AnalyticsParameters;
using platform::analytics::AnalyticsResult;

namespace {

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line without its time, which must be the UTC wall clock to the millisecond.
std::string withoutTime(const std::string& line) {
    // Anchored at the end, the pattern also takes the event's closing brace, which is why one is
    // added back below. It checks the shape of the time, not its value. A line without a match
    // returns a message that fails the comparison and shows the line.
    static const std::regex time(R"(,"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"\}$)");
    std::smatch m;
    if (!std::regex_search(line, m, time)) return "no time in " + line;
    return line.substr(0, static_cast<std::size_t>(m.position(0))) + "}";
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::start(file); }
    void TearDown() override { Analytics::resetStatics(); }
    TempDir dir;
    // Has to be declared after dir, since members are initialised in order and this one uses dir's
    // path.
    std::filesystem::path file = dir.path() / "analytics.jsonl";
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
    struct Case {
        const char* name;
        AnalyticsParameters parameters;
        const char* line;
    };
    // The expected lines are raw strings, so the last case expects the quote, backslash, newline
    // and tab as written escapes. An unescaped newline would split one event over two lines.
    const Case cases[] = {
        {"session_start", {}, R"({"event":"session_start","parameters":{}})"},
        {"level_fail",
         {{"Level", 3}, {"Coin: ", 150}, {"Kill Count: ", 2}},
         R"({"event":"level_fail","parameters":{"Level":3,"Coin: ":150,"Kill Count: ":2}})"},
        {"session_length",
         {{"Seconds", 12.5f}},
         R"({"event":"session_length","parameters":{"Seconds":12.5}})"},
        {"say \"hi\"\\\n", {{"tab\t", -1}}, R"({"event":"say \"hi\"\\\n","parameters":{"tab\t":-1}})"},
    };
    for (const Case& c : cases) EXPECT_EQ(Analytics::customEvent(c.name, c.parameters), AnalyticsResult::Ok);
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(withoutTime(lines[i]), cases[i].line);
}

TEST_F(AnalyticsTest, ASendTellsWhatBecameOfIt) {
    // Keys k0 to k10 with finite values: nothing but their number can be the reason for the
    // refusal.
    AnalyticsParameters eleven;
    for (int i = 0; i < 11; ++i) eleven.emplace_back("k" + std::to_string(i), i);
    struct Case {
        const char* what;
        std::string name;
        AnalyticsParameters parameters;
        AnalyticsResult result;
    };
    const Case cases[] = {
        {"recorded", "gun_purchase", {{"Gun ID", 4}}, AnalyticsResult::Ok},
        {"no name", "", {}, AnalyticsResult::InvalidData},
        {"a key without text", "e", {{"", 1}}, AnalyticsResult::InvalidData},
        {"not a number", "e", {{"x", std::numeric_limits<float>::quiet_NaN()}}, AnalyticsResult::InvalidData},
        {"infinite", "e", {{"x", std::numeric_limits<float>::infinity()}}, AnalyticsResult::InvalidData},
        {"too many", "e", eleven, AnalyticsResult::TooManyItems},
    };
    for (const Case& c : cases) EXPECT_EQ(Analytics::customEvent(c.name, c.parameters), c.result) << c.what;
    EXPECT_EQ(fileLines(file).size(), 1u) << "only the valid event is recorded";
    EXPECT_EQ(platform::analytics::name(AnalyticsResult::Ok), "Ok");
    EXPECT_EQ(platform::analytics::name(AnalyticsResult::WriteFailed), "WriteFailed");
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenFailsTheSendAndNothingIsLost) {
    Analytics::customEvent("before");
    Analytics::start(dir.path());  // a folder, not a file
    EXPECT_EQ(Analytics::customEvent("lost"), AnalyticsResult::WriteFailed);
    // The parent folder does not exist and is not created; the send reports the failure. Starting
    // again on the first file then carries on after its existing line.
    Analytics::start(dir.path() / "missing" / "analytics.jsonl");
    EXPECT_EQ(Analytics::customEvent("lost"), AnalyticsResult::WriteFailed);
    Analytics::start(file);
    EXPECT_EQ(Analytics::customEvent("after"), AnalyticsResult::Ok);
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 2u) << "appended, never truncated";
    EXPECT_NE(lines[0].find("\"before\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"after\""), std::string::npos);
}

TEST_F(AnalyticsTest, AStoppedServiceAnswersNotInitialized) {
    Analytics::stop();
    EXPECT_FALSE(Analytics::started());
    EXPECT_EQ(Analytics::customEvent("session_start"), AnalyticsResult::NotInitialized);
}

TEST_F(AnalyticsTest, SendsFromSeveralThreadsAreAllRecordedWhole) {
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. They are
        // joined before the file is read, and 4 times 25 sends must give 100 lines.
        senders.emplace_back([t] {
            for (int i = 0; i < 25; ++i) Analytics::customEvent("e", {{"thread", t}, {"i", i}});
        });
    }
    for (auto& s : senders) s.join();
    const std::vector<std::string> lines = fileLines(file);
    EXPECT_EQ(lines.size(), 100u);
    // Lines from different threads may come in any order, so only the common beginning is
    // compared; rfind from position 0 matches at the start or not at all.
    for (const std::string& line : lines)
        EXPECT_EQ(withoutTime(line).rfind(R"({"event":"e","parameters":{"thread":)", 0), 0u);
}

}  // namespace
